#!/usr/bin/env bash
# Installs the Windows installer silently in a fresh Wine prefix, runs the installed calculator,
# checks its Start-menu shortcut and its entry under Apps & features, then uninstalls it silently
# and checks that nothing of it is left, in the file system or the registry.
#
#   installer.sh WINE INSTALLER INPUT EXPECTED WORK_DIR
#
# The calculator is run once on the file INPUT, and must write EXPECTED (written with LF line
# ends) with CR LF line ends.
set -euo pipefail
wine=$1 installer=$2 input=$3 expected=$4 work=$5
. "$(dirname "$0")/fresh_prefix.sh"

start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
shortcut="$start_menu/complexcalc/complexcalc.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\complexcalc'

vendor_key='HKLM\Software\the complexcalc authors'

registered() { "$wine" reg query "$key" >/dev/null 2>&1; }
vendor_left() { "$wine" reg query "$vendor_key" >/dev/null 2>&1; }

"$wine" "$installer" /S
for file in bin/complexcalc.exe LICENSE README.md Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer put no $file in Program Files"
done
[ -f "$shortcut" ] || fail "the installer made no Start-menu shortcut"
registered || fail "the installer registered no uninstaller: $key"
"$wine" reg query "$key" /v DisplayVersion | grep -q '1\.0\.0' ||
    fail "Apps & features shows no version"

check_installed_calculator

# The uninstaller copies itself elsewhere and goes on from there, so its end is waited for.
"$wine" "$folder/Uninstall.exe" /S
for _ in $(seq 300); do
    [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! registered && ! vendor_left && exit 0
    sleep 0.2
done
[ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
! registered || fail "the uninstaller left its entry under Apps & features"
fail "the uninstaller left the key $vendor_key"
