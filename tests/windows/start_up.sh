#!/usr/bin/env bash
# Checks that the Windows calculator starts without loading the system's cryptographic providers,
# which its stack protector would load to seed its guard, under Wine, which logs every library a
# program loads: the guard is seeded from the system's own random source.
#
#   start_up.sh WINE PROGRAM
#
# WINE is the command that runs a Windows program, in CMake's list form (see wine.sh).
set -euo pipefail
program=$2
. "$(dirname "$0")/wine.sh" "$1"

loaded=$(WINEDEBUG=+loaddll "${wine[@]}" "$program" </dev/null 2>&1 >/dev/null |
    grep -o 'Loaded L"[^"]*"' | tr '[:upper:]' '[:lower:]')
grep -q 'kernel32\.dll' <<<"$loaded" || { echo "Wine logged no library loaded"; exit 1; }
for provider in rsaenh crypt32; do
    if grep -q "\\\\$provider\\.dll" <<<"$loaded"; then
        echo "the calculator loads $provider.dll as it starts"
        exit 1
    fi
done
