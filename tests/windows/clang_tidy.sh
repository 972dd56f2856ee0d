#!/usr/bin/env bash
# Runs clang-tidy on the Windows sources with the compile commands of the Windows build in
# the folder $3: clang-tidy $1 reads them as MinGW's compiler $2 compiles, for the MinGW target,
# with that compiler's C++ library's and C runtime's headers, and no complaint about GCC's own
# warning options.
#
#   clang_tidy.sh CLANG_TIDY COMPILER BUILD_DIR SOURCE...
set -euo pipefail
clang_tidy=$1 compiler=$2 build=$3
shift 3

flags=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-Wno-unknown-warning-option
    --extra-arg=-nostdinc++)
while read -r folder; do
    flags+=("--extra-arg=-isystem$folder")
done < <("$compiler" -E -x c++ - -v </dev/null 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list./p' |
    grep -E '/c\+\+|mingw32/include$' | sed 's/^ *//')
"$clang_tidy" -quiet -p "$build" "${flags[@]}" "$@"
