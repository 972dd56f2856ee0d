#!/usr/bin/env bash
# Checks that the ELF program $1 is built for the Debian architecture $2: its class, byte order and
# processor, and for 32-bit ARM its floating-point ABI, which armel and armhf differ by.
set -euo pipefail
program=$1 architecture=$2

case $architecture in
amd64) expected='ELF64 little endian Advanced Micro Devices X86-64' ;;
arm64) expected='ELF64 little endian AArch64' ;;
armel) expected='ELF32 little endian ARM soft-float' ;;
armhf) expected='ELF32 little endian ARM hard-float' ;;
i386) expected='ELF32 little endian Intel 80386' ;;
mips64el) expected='ELF64 little endian MIPS R3000' ;;
mipsel) expected='ELF32 little endian MIPS R3000' ;;
ppc64el) expected='ELF64 little endian PowerPC64' ;;
s390x) expected='ELF64 big endian IBM S/390' ;;
riscv64) expected='ELF64 little endian RISC-V' ;;
*) echo "no ELF machine is known for the architecture $architecture"; exit 1 ;;
esac

header=$(readelf -h "$program")
field() { sed -n "s/^ *$1: *//p" <<<"$header"; }
found="$(field Class) $(field Data | sed 's/.*, //') $(field Machine)"
if [[ $(field Machine) == ARM ]]; then
    found+=" $(field Flags | grep -o '[a-z]*-float' || echo 'no float ABI')"
fi
[ "$found" = "$expected" ] || { echo "$program is $found, not $architecture's $expected"; exit 1; }
