#!/usr/bin/env bash
# Makes the generated tables and fixtures again with the scripts that made them, and compares each,
# formatted as it was, with the file in the tree, byte for byte: the constants of the real
# functions, the true values of the real, complex and degree functions, the roots of random
# polynomials, and, where the program is given, the random expressions' bytes. Exits 77, which the
# test takes for skipped, where python3 has no mpmath or there is no such clang-format.
#
#   regenerated.sh SOURCE_DIR CLANG_FORMAT WORK_DIR [PROGRAM]
set -euo pipefail
source_dir=$1 clang_format=$2 work=$3 program=${4:-}
python3 -c 'import mpmath' 2>/dev/null || { echo "python3 has no mpmath"; exit 77; }
command -v "$clang_format" >/dev/null || { echo "no $clang_format"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
cd "$source_dir"

made() {
    local target=$1
    shift
    local copy
    copy="$work/$(basename "$target")"
    python3 "$@" >"$copy"
    "$clang_format" -i "--style=file:$source_dir/.clang-format" "$copy"
    cmp "$copy" "$target" || { echo "$* makes another $target"; exit 1; }
    echo "the same: $target"
}

made complex/real_tables.h complex/make_tables.py
made tests/fixtures/real_functions.h tests/fixtures/make_real_functions.py
made tests/fixtures/complex_functions.h tests/fixtures/make_complex_functions.py
made tests/fixtures/degree_functions.h tests/fixtures/make_degree_functions.py
made tests/fixtures/polynomial_roots.h tests/fixtures/make_polynomial_roots.py
if [ -n "$program" ]; then
    made tests/fixtures/random_expressions.h tests/fixtures/make_random_expressions.py "$program"
fi
