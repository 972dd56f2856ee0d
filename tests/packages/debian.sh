#!/usr/bin/env bash
# Checks the Debian package that CPack made, and installs it into a scratch root, which holds no
# other package; or removes it from there again and checks that nothing is left.
#
#   debian.sh install PACKAGE ROOT
#   debian.sh remove ROOT
set -euo pipefail
. "$(dirname "$0")/package_checks.sh"
here=$(dirname "$0")

# dpkg on the scratch root, whose architecture and libraries are not the host's.
dpkg_in_root() {
    dpkg --root "$root" --force-not-root --force-architecture --force-depends "$@"
}

case $1 in
install)
    package=$2 root=$3
    check_sum "$package"
    architecture=$(dpkg-deb -f "$package" Architecture)
    depends=$(dpkg-deb -f "$package" Depends)
    echo "Architecture: $architecture"
    echo "Depends: $depends"
    # The libraries' own packages, named as on the package's own architecture.
    [[ $depends == libc6\ * && $depends != *-cross* && $depends != *:* ]] ||
        { echo "the package does not depend on its architecture's libraries"; exit 1; }
    # A package that is not Debian's own closes no bug of Debian's with its first upload.
    lints=$(lintian --fail-on error,warning --display-info \
        --suppress-tags initial-upload-closes-no-bugs "$package" 2>/dev/null)
    echo "$lints"
    ! grep -q hardening-no-bindnow <<<"$lints" || { echo "the package binds lazily"; exit 1; }

    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    dpkg_in_root -i "$package"
    for file in usr/bin/complexcalc usr/share/man/man1/complexcalc.1.gz \
        usr/share/doc/complexcalc/copyright usr/share/doc/complexcalc/changelog.Debian.gz \
        usr/share/doc/complexcalc/README.md.gz; do
        [ -f "$root/$file" ] || { echo "the installed package lacks $file"; exit 1; }
    done
    # Every document of more than 4 KB is compressed, with no name or time in its header.
    large=$(find "$root/usr/share/doc" -type f -size +4k ! -name '*.gz')
    [ -z "$large" ] || { echo "the package holds a large document uncompressed: $large"; exit 1; }
    [ "$(gzip -dc "$root/usr/share/doc/complexcalc/README.md.gz" | head -n 1)" = "# complexcalc" ] ||
        { echo "README.md.gz is not the README"; exit 1; }
    # gzip -9n's header: deflate, no name, no time, the most compression.
    header=$(od -A n -t x1 -N 9 "$root/usr/share/doc/complexcalc/README.md.gz")
    [ "$header" = " 1f 8b 08 00 00 00 00 00 02" ] ||
        { echo "README.md.gz was not compressed by gzip -9n: its header is$header"; exit 1; }
    # The licence is in the copyright file, and lintian finds nothing it would mend.
    [ ! -e "$root/usr/share/doc/complexcalc/LICENSE" ] ||
        { echo "the package holds the licence twice"; exit 1; }
    ! grep -E -q 'extra-license-file|binary-has-unneeded-section' <<<"$lints" ||
        { echo "lintian finds what it would mend"; exit 1; }
    "$here/elf_machine.sh" "$root/usr/bin/complexcalc" "$architecture"
    # Each library that the program needs is in a package of Debian 12's that the package
    # depends on.
    depended=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
    needed=$(readelf -d "$root/usr/bin/complexcalc" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    for library in $needed; do
        case $library in
        libc.so.6 | libm.so.6 | ld[.-]*) owner=libc6 ;;
        libstdc++.so.6) owner=libstdc++6 ;;
        libgcc_s.so.1) owner=libgcc-s1 ;;
        libedit.so.2) owner=libedit2 ;;
        *) echo "the program needs $library, of no package that this check knows"; exit 1 ;;
        esac
        grep -qx -- "$owner" <<<"$depended" ||
            { echo "the program needs $library, but the package depends on no $owner"; exit 1; }
    done
    # FORTIFY cannot check the calls it finds unprotected, and Debian 12's own start-up files lack
    # the marks that the control-flow check looks for.
    hardening-check --nofortify --nocfprotection "$root/usr/bin/complexcalc" 2>/dev/null
    ;;
remove)
    root=$2
    dpkg_in_root --purge complexcalc
    left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
        -not -path "$root/var/lib/dpkg" -not -path "$root/var/lib/dpkg/*")
    [ -z "$left" ] || { echo "removing the package left $left"; exit 1; }
    ;;
esac
