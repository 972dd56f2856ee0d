#!/usr/bin/env bash
# Checks the tarball that CPack made, and unpacks it, its top folder left out, into a scratch
# folder, which then holds the program, the manual page, the README and the licence.
#
#   tarball.sh TARBALL FOLDER
set -euo pipefail
. "$(dirname "$0")/package_checks.sh"
tarball=$1 folder=$2

unpack_checked "$tarball" "$folder" --strip-components=1
for file in bin/complexcalc share/man/man1/complexcalc.1.gz share/doc/complexcalc/README.md \
    share/doc/complexcalc/LICENSE; do
    [ -f "$folder/$file" ] || { echo "the tarball lacks $file"; exit 1; }
done
