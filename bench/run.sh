#!/usr/bin/env bash
# Times the calculator on a million passes typed ahead, against the dialogue written for speed
# alone (fast.cpp) and as plain iostreams with nothing tied (model.cpp), and counts the
# calculator's instructions and writes a pass.
#
#   bench/run.sh [PROGRAM] [RUNS]
#
# PROGRAM is the calculator, build/release/program/complexcalc by default; RUNS runs of each,
# taken in turn, 7 by default. It prints the median times to /dev/null and to a pipe and their
# ratios, the instructions a pass with callgrind on 10,000 passes, start-up taken off (where
# valgrind is installed), and the writes a pass (where strace is), after checking that all three
# write the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/program/complexcalc}")
runs=${2:-7}
passes=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for dialogue in fast model; do
    "${CXX:-c++}" -std=c++17 -O2 -ffp-contract=off -o "$work/$dialogue" "$here/$dialogue.cpp"
done
awk -v passes=$passes -f "$here/passes.awk" >"$work/input"
address=$("$program" </dev/null | sed -n 's/^\t\t\*\*\*\*\(.*\)\*\*\*\*$/\1/p')

"$program" <"$work/input" >"$work/program.out"
for dialogue in fast model; do
    "$work/$dialogue" "$address" <"$work/input" >"$work/$dialogue.out"
    cmp "$work/program.out" "$work/$dialogue.out" || { echo "$dialogue writes otherwise"; exit 1; }
done

# Microseconds that one run of the command $@ takes on the input, its output thrown away, or
# taken by a pipe when the variable to is "pipe".
microseconds() {
    local start end
    start=$(date +%s%N)
    if [ "$to" = pipe ]; then
        "$@" <"$work/input" | cat >/dev/null
    else
        "$@" <"$work/input" >/dev/null
    fi
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for to in null pipe; do
    for name in program fast model; do
        : >"$work/$name.$to"
    done
    for _ in $(seq "$runs"); do
        microseconds "$program" >>"$work/program.$to"
        microseconds "$work/fast" "$address" >>"$work/fast.$to"
        microseconds "$work/model" "$address" >>"$work/model.$to"
    done
    awk -v to="$to" -v p="$(median <"$work/program.$to")" -v f="$(median <"$work/fast.$to")" \
        -v m="$(median <"$work/model.$to")" 'BEGIN {
        printf "to %s: calculator %.3f s, fast %.3f s (ratio %.2f), model %.3f s (ratio %.2f)\n",
            to == "null" ? "/dev/null" : "a pipe", p / 1e6, f / 1e6, p / f, m / 1e6, p / m
    }'
done

# Instructions for the passes in the file $2 by the command $3..., from callgrind's count $1.
instructions() {
    local count=$1 input=$2
    shift 2
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" >/dev/null \
        2>"$work/callgrind" || true
    sed -n 's/.*Collected : \([0-9]*\)/\1/p' "$work/callgrind" | tail -n 1 >"$count"
}
if command -v valgrind >/dev/null; then
    awk -v passes=10000 -f "$here/passes.awk" >"$work/ten-thousand"
    : >"$work/none"
    for name in program fast; do
        command=("$work/fast" "$address")
        [ "$name" = program ] && command=("$program")
        instructions "$work/$name.all" "$work/ten-thousand" "${command[@]}"
        instructions "$work/$name.start" "$work/none" "${command[@]}"
    done
    awk -v p="$(($(cat "$work/program.all") - $(cat "$work/program.start")))" \
        -v f="$(($(cat "$work/fast.all") - $(cat "$work/fast.start")))" 'BEGIN {
        printf "instructions a pass: calculator %d, fast %d, ratio %.2f\n",
            p / 10000, f / 10000, p / f
    }'
fi
if command -v strace >/dev/null; then
    strace -c -e trace=write -o "$work/strace" "$program" <"$work/input" >/dev/null
    writes=$(awk '$NF == "write" { print $4 }' "$work/strace")
    blocks=$(($(stat -c %s "$work/program.out") / 65536 + 1))
    echo "$writes writes, $blocks blocks of 64 KiB"
fi
