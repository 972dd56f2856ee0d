#!/usr/bin/env bash
# Installs the build in the folder $1 under the prefix $2, as the README's install does: the
# installed calculator writes the transcript $4 on the input $3, man reads its manual page without
# a warning and finds it through PATH, and the README's uninstall, by the install's manifest, leaves
# nothing behind.
#
#   prefix_install.sh BUILD_DIR PREFIX INPUT EXPECTED
set -euo pipefail
build=$1 prefix=$2 input=$3 expected=$4

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake "-DPROGRAM=$prefix/bin/complexcalc" "-DINPUT=$input" "-DEXPECTED=$expected" -DSECONDS=10 \
    "-DWORK_DIR=$prefix.transcript" -P "$(dirname "$0")/../transcript.cmake"
warnings=$(man --warnings -l "$prefix/share/man/man1/complexcalc.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man warns about the manual page:"; echo "$warnings"; exit 1; }
# With the prefix's bin on PATH, as the README puts ~/.local/bin there, man finds the page.
page=$(env -u MANPATH PATH="$prefix/bin:$PATH" man -w complexcalc)
[ "$page" = "$prefix/share/man/man1/complexcalc.1.gz" ] ||
    { echo "with $prefix/bin on PATH, man finds $page"; exit 1; }
# The manifest has a path a line, which may hold blanks.
xargs -d '\n' rm -v -- <"$build/install_manifest.txt" >/dev/null
rmdir "$prefix/share/doc/complexcalc"
left=$(find "$prefix" -type f)
[ -z "$left" ] || { echo "the README's uninstall left $left"; exit 1; }
