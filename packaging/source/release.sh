#!/usr/bin/env bash
# Makes the source release of the commit checked out, build/complexcalc-VERSION.tar.gz, and its
# SHA-256 beside it: the tracked files, less those that .gitattributes marks export-ignore, under
# one top folder complexcalc-VERSION/. Every entry has the commit's time, which a build from the
# release takes as SOURCE_DATE_EPOCH (see source_date_epoch.sh), and the modes that git records:
# the same commit gives the same bytes from any clone, in any folder, under any umask, at any time.
set -euo pipefail
cd "$(dirname "$0")/../.."

version=$(sed -n 's/^    VERSION \([0-9][0-9.]*\)$/\1/p' CMakeLists.txt)
name="complexcalc-$version"
mkdir -p build
git -c tar.umask=0022 archive --format=tar --prefix="$name/" HEAD | gzip -9 -n >"build/$name.tar.gz"
(cd build && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "build/$name.tar.gz"
