#!/usr/bin/env bash
# Checks that the ELF program $1 is built for the Debian architecture $2: its class, byte order and
# processor, and for 32-bit ARM its floating-point ABI, which armel and armhf differ by.
set -euo pipefail
program=$1 architecture=$2

# What readelf says of the architecture's programs: the rest of its line in the list.
expected=$(awk -v architecture="$architecture" '$1 == architecture {
        $1 = $2 = $3 = $4 = ""; sub(/^ +/, ""); print }' \
    "$(dirname "$0")/../../packaging/debian/architectures")
[ -n "$expected" ] || { echo "no ELF machine is known for the architecture $architecture"; exit 1; }

header=$(readelf -h "$program")
field() { sed -n "s/^ *$1: *//p" <<<"$header"; }
found="$(field Class) $(field Data | sed 's/.*, //') $(field Machine)"
if [[ $(field Machine) == ARM ]]; then
    found+=" $(field Flags | grep -o '[a-z]*-float' || echo 'no float ABI')"
fi
[ "$found" = "$expected" ] || { echo "$program is $found, not $architecture's $expected"; exit 1; }
