#!/usr/bin/env bash
# Counts with callgrind the instructions that each function of one argument costs the calculator
# on real arguments, through -f, beside what the C++ library's complex function costs on the same
# arguments (library_functions.cpp; glibc's, on Linux), and prints both a call and their ratio.
# The calculator's cost is its expression reader's, less the same reader's on re(x), which costs
# the call alone; the library's is its program's, less the same program's applying nothing.
#
#   bench/functions.sh [PROGRAM] [LINES] [FUNCTION...]
#
# PROGRAM is the calculator, build/release/program/complexcalc by default; LINES, 20000 by
# default, random arguments for each function from a range where its value is finite and real,
# as engineers meet them: trigonometric ones from -1000 to 1000, exp and the hyperbolic ones from
# -50 to 50, and so on. The FUNCTIONs are every function of one argument the two have, by default.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/program/complexcalc}")
lines=${2:-20000}
shift $(($# > 2 ? 2 : $#))
functions=("$@")
[ ${#functions[@]} -gt 0 ] || functions=(sqrt exp log log10 sin cos tan sinh cosh tanh asin acos
    atan asinh acosh atanh)
command -v valgrind >/dev/null || { echo "functions.sh needs valgrind"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${CXX:-c++}" -std=c++17 -O2 -o "$work/library" "$here/library_functions.cpp"

# The instructions that callgrind counts in all, or in the function named, where it is named.
counted() {
    local within=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$work/counts" "$@" >/dev/null 2>&1
    if [ -z "$within" ]; then
        callgrind_annotate "$work/counts" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
    else
        callgrind_annotate --inclusive=yes "$work/counts" |
            awk -v within="$within" 'index($0, within) { gsub(",", "", $1); print $1; exit }'
    fi
}

reader='Reader::named('
printf '%-6s %12s %12s %8s\n' function calculator library ratio
for function in "${functions[@]}"; do
    python3 - "$function" "$lines" >"$work/numbers" <<'PYTHON'
import random, sys
function, lines = sys.argv[1], int(sys.argv[2])
ranges = {"sqrt": (0, 1000), "log": (0, 1000), "log10": (0, 1000), "exp": (-50, 50),
          "sinh": (-50, 50), "cosh": (-50, 50), "tanh": (-20, 20), "asin": (-1, 1),
          "acos": (-1, 1), "atanh": (-1, 1), "acosh": (1, 1000), "asinh": (-1000, 1000),
          "atan": (-1000, 1000)}
low, high = ranges.get(function, (-1000, 1000))
numbers = random.Random(function)
for _ in range(lines):
    print(repr(numbers.uniform(low, high)))
PYTHON
    sed "s/.*/$function(&)/" "$work/numbers" >"$work/calls"
    sed 's/.*/re(&)/' "$work/numbers" >"$work/parts"
    ours=$(($(counted "$reader" "$program" -f "$work/calls") -
        $(counted "$reader" "$program" -f "$work/parts")))
    library=$(($(counted "" "$work/library" "$function" "$work/numbers") -
        $(counted "" "$work/library" none "$work/numbers")))
    awk -v f="$function" -v ours="$ours" -v library="$library" -v n="$lines" \
        'BEGIN { printf "%-6s %12.0f %12.0f %8.2f\n", f, ours / n, library / n, ours / library }'
done
