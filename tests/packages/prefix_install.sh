#!/usr/bin/env bash
# Installs the build in the folder $1 under the prefix $2, as the README's install does: the
# installed calculator gives a product, man reads its manual page without a warning, and the
# README's uninstall, by the install's manifest, leaves nothing behind.
#
#   prefix_install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
# Whole outputs are taken before they are searched: a grep that stops early would cut its pipe.
product=$(printf '1 2 3 4 3 0\n' | "$prefix/bin/complexcalc")
[[ $product == *'-5+10i'* ]] || { echo "the installed calculator gave no product"; exit 1; }
warnings=$(man --warnings -l "$prefix/share/man/man1/complexcalc.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man warns about the manual page:"; echo "$warnings"; exit 1; }
xargs rm <"$build/install_manifest.txt"
rmdir "$prefix/share/doc/complexcalc"
left=$(find "$prefix" -type f)
[ -z "$left" ] || { echo "the README's uninstall left $left"; exit 1; }
