#!/usr/bin/env bash
# Times the calculator on 200,000 passes typed ahead, against the dialogue written as plain
# iostreams with nothing tied (model.cpp), and counts the calculator's writes.
#
#   bench/run.sh [PROGRAM] [RUNS]
#
# PROGRAM is the calculator, build/release/dialogue/complexcalc by default; RUNS runs of each,
# taken in turn, 7 by default. It prints the median times, their ratio, and the writes per pass
# (with strace, where it is installed), after checking that both write the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/dialogue/complexcalc}")
runs=${2:-7}
passes=200000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"${CXX:-c++}" -std=c++17 -O2 -ffp-contract=off -o "$work/model" "$here/model.cpp"
# Every pass but the last answers 1 to go on; the menu choices take turns.
awk -v passes=$passes 'BEGIN {
    for (p = 1; p <= passes; p++)
        printf "%d %d %d %d %d %d\n", p, -p, 3 * p, 7, p % 4, p < passes
    print ""
}' >"$work/input"
address=$("$program" </dev/null | sed -n 's/^\t\t\*\*\*\*\(.*\)\*\*\*\*$/\1/p')

"$program" <"$work/input" >"$work/program.out"
"$work/model" "$address" <"$work/input" >"$work/model.out"
cmp "$work/program.out" "$work/model.out" || { echo "the outputs differ"; exit 1; }

# Seconds that one run of the command $@ takes, on the input, its output thrown away.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" <"$work/input" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/program.times"
: >"$work/model.times"
for _ in $(seq "$runs"); do
    seconds "$program" >>"$work/program.times"
    seconds "$work/model" "$address" >>"$work/model.times"
done
program_us=$(median <"$work/program.times")
model_us=$(median <"$work/model.times")
awk -v p="$program_us" -v m="$model_us" 'BEGIN {
    printf "calculator %.3f s, model %.3f s, ratio %.2f\n", p / 1e6, m / 1e6, p / m
}'
if command -v strace >/dev/null; then
    strace -c -e trace=write -o "$work/strace" "$program" <"$work/input" >/dev/null
    writes=$(awk '$NF == "write" { print $4 }' "$work/strace")
    awk -v w="$writes" -v n=$passes 'BEGIN { printf "%d writes, %.4f a pass\n", w, w / n }'
fi
