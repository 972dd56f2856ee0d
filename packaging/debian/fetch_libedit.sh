#!/usr/bin/env bash
# Fetches Debian's libedit and the libraries that it needs, with their headers and static
# archives, for each Debian architecture named, and unpacks each architecture's into FOLDER/ARCH,
# where the cross presets find them. They are unpacked, not installed: a foreign architecture's
# C library could only be installed at the very version of this machine's own, which Debian's
# archive does not always have for every architecture, and the cross builds link the cross
# toolchains' own C library anyway. libedit's control files go beside them, in FOLDER/ARCH/DEBIAN,
# so that dpkg-shlibdeps names the package of its library. The architecture's C library's tools
# come along for its UTF-8 locale, which the prompt's editor takes: a program under qemu would find
# only this machine's, whose files a processor of the other byte order cannot read. An architecture that Debian's archive
# here does not have, as riscv64 is not one of Debian 12's, is said and passed over: its builds
# read lines with the terminal's own editing.
#
#   fetch_libedit.sh FOLDER ARCH...
set -euo pipefail
folder=$1
shift
packages=(libedit-dev libedit2 libncurses-dev libtinfo6 libbsd-dev libbsd0 libmd-dev libmd0
    libc-bin)

# apt knows a foreign architecture's packages once dpkg takes the architecture.
added=no
for architecture in "$@"; do
    if [ "$architecture" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
        dpkg --add-architecture "$architecture"
        added=yes
    fi
done
[ $added = no ] || apt-get update

for architecture in "$@"; do
    root="$folder/$architecture"
    downloads="$folder/downloads/$architecture"
    rm -rf "$root" "$downloads"
    if ! apt-cache show "libedit2:$architecture" >/dev/null 2>&1; then
        echo "no libedit for $architecture in this machine's archive"
        continue
    fi
    mkdir -p "$root" "$downloads"
    (cd "$downloads" && apt-get download -q "${packages[@]/%/:$architecture}")
    for package in "$downloads"/*.deb; do
        dpkg-deb --extract "$package" "$root"
    done
    dpkg-deb --control "$downloads"/libedit2_*.deb "$root/DEBIAN"
    echo "libedit for $architecture: $root"
done
