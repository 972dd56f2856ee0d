#!/usr/bin/env bash
# Times -f on a file of a million random expressions, side by side with a Python loop that reads
# each line and evaluates it with cmath, and prints the lines a second of each, their ratio, and
# the calculator's largest resident memory.
#
#   bench/expressions.sh [PROGRAM] [LINES] [KIND]
#
# PROGRAM is the calculator, build/release/program/complexcalc by default; LINES 1000000 by
# default. KIND is expressions, by default, written so that both read them: numbers, j for the
# imaginary unit, + - * /, parentheses and sqrt, exp, log, sin and cos, each with a finite value;
# or phasors, r∠θ with θ in degrees, which the Python loop splits at the angle sign and turns
# with cmath.rect and math.radians.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/program/complexcalc}")
lines=${2:-1000000}
kind=${3:-expressions}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$kind" = phasors ]; then
    python3 -c '
import random, sys
numbers = random.Random(20270104)
for _ in range(int(sys.argv[1])):
    print(f"{numbers.uniform(0, 1000):.6g}\u2220{numbers.uniform(-360, 360):.6g}")
' "$lines" >"$work/input"
    python_loop='
import cmath, math, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r, angle = line.split("\u2220")
    print(cmath.rect(float(r), math.radians(float(angle))))
'
else
python3 - "$lines" >"$work/input" <<'PYTHON'
import random, sys
numbers = random.Random(20261231)
def number():
    value = f"{numbers.uniform(0, 10):.4g}"
    return value + "j" if numbers.random() < 0.3 else value
def expression(depth):
    if depth == 0:
        return number()
    kind = numbers.randrange(3)
    if kind == 0:
        return f"{numbers.choice(['sqrt', 'exp', 'log', 'sin', 'cos'])}({expression(depth - 1)})"
    return f"({expression(depth - 1)}){numbers.choice('+-*/')}({expression(depth - 1)})"
import cmath, math
names = {name: getattr(cmath, name) for name in ("sqrt", "exp", "log", "sin", "cos")}
written = 0
while written < int(sys.argv[1]):
    text = expression(numbers.randrange(1, 4))
    # Only those with a finite value, so that the calculator, which stops at the first error,
    # answers every line.
    try:
        value = eval(text, {"__builtins__": {}}, names)
    except (ZeroDivisionError, ValueError, OverflowError):
        continue
    if math.isfinite(value.real) and math.isfinite(value.imag) and abs(value) < 1e300:
        print(text)
        written += 1
PYTHON
    python_loop='
import cmath, sys
names = {name: getattr(cmath, name) for name in ("sqrt", "exp", "log", "sin", "cos")}
for line in open(sys.argv[1]):
    try:
        print(eval(line, {"__builtins__": {}}, names))
    except (ZeroDivisionError, ValueError, OverflowError):
        print("error")
'
fi

answered=$("$program" -f "$work/input" | wc -l)
[ "$answered" -eq "$lines" ] || { echo "the calculator answered $answered lines of $lines"; exit 1; }
seconds() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true; cat "$work/time"; }
read -r calculator memory < <(seconds "$program" -f "$work/input")
read -r python _ < <(seconds python3 -c "$python_loop" "$work/input")
awk -v lines="$lines" -v c="$calculator" -v p="$python" -v m="$memory" 'BEGIN {
    printf "complexcalc -f: %.0f lines a second (%s s), at most %s KiB resident\n", lines / c, c, m
    printf "Python and cmath: %.0f lines a second (%s s)\n", lines / p, p
    printf "ratio: %.1f\n", p / c
}'
