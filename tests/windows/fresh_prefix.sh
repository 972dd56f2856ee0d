# Sourced by the tests that install the Windows calculator: a fresh Wine prefix in the folder
# $work for the Wine at $wine, whose server ends with the test, and in which Wine writes no desktop
# files into the home folder; where the calculator is installed; and how a check fails.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
wineserver="$(dirname "$wine")/wineserver"
rm -rf "$work"
mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot --init >/dev/null 2>&1

folder="$WINEPREFIX/drive_c/Program Files/complexcalc"

fail() {
    echo "$@"
    exit 1
}

# Runs the installed calculator once on the file $input, as every transcript is run: it must write
# $expected (written with LF line ends) with CR LF line ends, and exit 0.
check_installed_calculator() {
    cmake "-DEMULATOR=$wine" "-DPROGRAM=$folder/bin/complexcalc.exe" "-DINPUT=$input" \
        "-DEXPECTED=$expected" -DLINE_END=CRLF -DSECONDS=120 "-DWORK_DIR=$work/transcript" \
        -P "$(dirname "${BASH_SOURCE[0]}")/../transcript.cmake" ||
        fail "the installed calculator does not write $expected"
}
