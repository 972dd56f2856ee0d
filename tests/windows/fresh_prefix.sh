# Sourced by the tests that install the Windows calculator: a fresh Wine prefix in the folder
# $work for the Wine that $emulator runs (see wine.sh), whose server ends with the test, and in which Wine writes no desktop
# files into the home folder; where the calculator of $bits bits is installed, and under what
# name; and how a check fails. With Wine's 32-bit half the prefix is a 64-bit Windows that runs
# 32-bit programs too, with a Program Files folder and a registry view for each.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
. "$(dirname "${BASH_SOURCE[0]}")/wine.sh" "$emulator"
rm -rf "$work"
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"${wine[@]}" wineboot --init >/dev/null 2>&1

fail() {
    echo "$@"
    exit 1
}

case $bits in
64)
    program_files="Program Files" other_program_files="Program Files (x86)"
    name=complexcalc
    ;;
32)
    program_files="Program Files (x86)" other_program_files="Program Files"
    name="complexcalc (32-bit)"
    ;;
*) fail "no Windows of $bits bits" ;;
esac
[ -d "$WINEPREFIX/drive_c/Program Files (x86)" ] ||
    fail "the prefix has no Program Files (x86): install Wine's 32-bit half, wine32:i386"
folder="$WINEPREFIX/drive_c/$program_files/complexcalc"
other_folder="$WINEPREFIX/drive_c/$other_program_files/complexcalc"

# Whether the registry has the key $1 in either view, the 64-bit programs' or the 32-bit ones'.
in_registry() {
    "${wine[@]}" reg query "$1" /reg:64 >/dev/null 2>&1 ||
        "${wine[@]}" reg query "$1" /reg:32 >/dev/null 2>&1
}

# Runs the installed calculator once on the file $input, as every transcript is run: it must write
# $expected (written with LF line ends) with CR LF line ends, and exit 0.
check_installed_calculator() {
    cmake "-DEMULATOR=$emulator" "-DPROGRAM=$folder/bin/complexcalc.exe" "-DINPUT=$input" \
        "-DEXPECTED=$expected" -DLINE_END=CRLF -DSECONDS=120 "-DWORK_DIR=$work/transcript" \
        -P "$(dirname "${BASH_SOURCE[0]}")/../transcript.cmake" ||
        fail "the installed calculator does not write $expected"
}
