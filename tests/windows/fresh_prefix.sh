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

# Runs the installed calculator once on the file $input: it must write $expected (written with LF
# line ends) with CR LF line ends.
check_installed_calculator() {
    "$wine" "$folder/bin/complexcalc.exe" <"$input" >"$work/output"
    cmp -s "$work/output" <(perl -pe 's/\n/\r\n/' "$expected") ||
        fail "the installed calculator does not write $expected"
}
