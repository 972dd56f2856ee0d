#!/usr/bin/env bash
# Times the Windows calculator under Wine on 10,000 passes piped in and out, against the dialogue
# as the plainest iostreams write it (model.cpp --tied), built as the calculator is, and counts
# the console queries that one run makes.
#
#   bench/wine.sh [PROGRAM.exe] [RUNS]
#
# PROGRAM is build/windows/program/complexcalc.exe by default; RUNS runs of each, taken in turn,
# 7 by default. It runs in a Wine prefix of its own unless WINEPREFIX names one, and prints the
# median times and their ratio, piped and on empty input, which shows start-up alone, and how often
# the calculator asked GetConsoleMode.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/windows/program/complexcalc.exe}")
runs=${2:-7}
wine=/usr/lib/wine/wine64
work=$(mktemp -d)
export WINEPREFIX="${WINEPREFIX:-$work/wine}" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -static -ffp-contract=off -o "$work/tied.exe" \
    "$here/model.cpp"
awk -v passes=10000 -f "$here/passes.awk" >"$work/input"
# One server for every run: starting Wine is then the same for both.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
"$wine" wineboot --init >/dev/null 2>&1
address=$("$wine" "$program" </dev/null | tr -d '\r' | sed -n 's/^\t\t\*\*\*\*\(.*\)\*\*\*\*$/\1/p')

"$wine" "$program" <"$work/input" | cat >"$work/program.out"
"$wine" "$work/tied.exe" "$address" --tied <"$work/input" | cat >"$work/tied.out"
cmp "$work/program.out" "$work/tied.out" || { echo "the tied dialogue writes otherwise"; exit 1; }

# Microseconds that one run of the command $@ takes, with the file $input piped in and out.
microseconds() {
    local start end
    start=$(date +%s%N)
    cat "$input" | "$@" | cat >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints the median times of both on the file $input, as the line headed $1, in the unit $2.
compare() {
    : >"$work/program.times"
    : >"$work/tied.times"
    for _ in $(seq "$runs"); do
        microseconds "$wine" "$program" >>"$work/program.times"
        microseconds "$wine" "$work/tied.exe" "$address" --tied >>"$work/tied.times"
    done
    awk -v p="$(median <"$work/program.times")" -v t="$(median <"$work/tied.times")" \
        -v heading="$1" -v unit="$2" 'BEGIN {
        scale = unit == "ms" ? 1e3 : 1e6
        printf "%s: calculator %.3f %s, tied dialogue %.3f %s, ratio %.2f\n",
            heading, p / scale, unit, t / scale, unit, p / t
    }'
}

input=$work/input compare piped s
# Start-up alone: both end at once on empty input.
input=/dev/null compare "start-up" ms
WINEDEBUG=+relay "$wine" "$program" <"$work/input" 2>"$work/relay" >/dev/null
echo "GetConsoleMode asked $(grep -c 'Call [A-Za-z0-9]*\.GetConsoleMode(' "$work/relay") times"
