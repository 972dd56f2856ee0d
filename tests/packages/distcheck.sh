#!/usr/bin/env bash
# Checks that the source release builds on its own: unpacked in a fresh folder, with no git and,
# where the system lets it make a network namespace, no network, it runs the README's test
# command, and a release build installed into a staging folder holds what it should.
#
#   distcheck.sh TARBALL FOLDER
set -euo pipefail
. "$(dirname "$0")/package_checks.sh"
tarball=$1 folder=$2

unpack_checked "$tarball" "$folder"
source="$folder/$(basename "$tarball" .tar.gz)"
cd "$source"
[ ! -e .git ] || { echo "the release holds a git repository"; exit 1; }

offline=()
if unshare --net true 2>/dev/null; then
    offline=(unshare --net)
else
    echo "note: no network namespace can be made here, so the network is not cut off"
fi
# The packages' time comes from the release itself.
SOURCE_DATE_EPOCH=$(packaging/source/source_date_epoch.sh)
export SOURCE_DATE_EPOCH
# A git that fails comes first on the PATH: the build must not need git.
mkdir -p "$folder/no-git"
printf '#!/bin/sh\necho "git is not to be called from a source release" >&2\nexit 1\n' \
    >"$folder/no-git/git"
chmod +x "$folder/no-git/git"
export PATH="$folder/no-git:$PATH"

"${offline[@]}" cmake --workflow --preset dev
"${offline[@]}" cmake --workflow --preset release
DESTDIR="$folder/staging" "${offline[@]}" cmake --install build/release --prefix /usr
installed=$(cd "$folder/staging" && find . -type f | sort)
expected="./usr/bin/complexcalc
./usr/share/doc/complexcalc/LICENSE
./usr/share/doc/complexcalc/README.md
./usr/share/man/man1/complexcalc.1.gz"
[ "$installed" = "$expected" ] || { echo "the staged install holds:"; echo "$installed"; exit 1; }
"$folder/staging/usr/bin/complexcalc" --version
