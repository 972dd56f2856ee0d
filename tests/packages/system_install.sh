#!/usr/bin/env bash
# Installs the Debian package $1 into the system, where it is then the system's complexcalc: the
# program on PATH is the version packaged, and man finds the installed manual page where it looks.
# The package is removed again however the check ends. It would replace the complexcalc that a
# developer has installed, so it runs only for CI (CI set, as root), and is skipped elsewhere.
#
#   system_install.sh PACKAGE
set -euo pipefail
package=$1

if [ -z "${CI:-}" ] || [ "$(id -u)" != 0 ]; then
    echo "skipped: installs into the system, which only CI, as root, lets it do"
    exit 77
fi
if dpkg-query -W complexcalc >/dev/null 2>&1; then
    echo "skipped: a complexcalc package is installed already, which this would replace"
    exit 77
fi
trap 'dpkg -r complexcalc >/dev/null' EXIT
dpkg -i "$package" >/dev/null
# The program tells the version without the package's Debian revision.
version=$(dpkg-deb -f "$package" Version)
[ "$(/usr/bin/complexcalc --version)" = "complexcalc ${version%-*}" ] ||
    { echo "the installed package is not the one built"; exit 1; }
pages=$(man -aw complexcalc)
grep -qx /usr/share/man/man1/complexcalc.1.gz <<<"$pages" ||
    { echo "man does not find the installed page"; exit 1; }
