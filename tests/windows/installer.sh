#!/usr/bin/env bash
# Installs the Windows installer silently in a fresh Wine prefix, runs the installed calculator,
# checks its Start-menu shortcut and its entry under Apps & features, then uninstalls it silently
# and checks that nothing of it is left, in the file system or the registry.
#
#   installer.sh WINE BITS INSTALLER INPUT EXPECTED WORK_DIR
#
# WINE is the command that runs a Windows program, in CMake's list form (see wine.sh); BITS is the
# program's, 64 or 32. The calculator is run once on the file INPUT, and must write
# EXPECTED (written with LF line ends) with CR LF line ends.
set -euo pipefail
emulator=$1 bits=$2 installer=$3 input=$4 expected=$5 work=$6
. "$(dirname "$0")/fresh_prefix.sh"

start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
shortcut="$start_menu/$name/complexcalc.lnk"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$name"
vendor_key='HKLM\Software\the complexcalc authors'

registered() { in_registry "$key"; }
vendor_left() { in_registry "$vendor_key"; }

"${wine[@]}" "$installer" /S
for file in bin/complexcalc.exe LICENSE README.md Uninstall.exe; do
    [ -f "$folder/$file" ] || fail "the installer put no $file in $program_files"
done
[ ! -e "$other_folder" ] || fail "the installer put $(find "$other_folder") in $other_program_files"
[ -f "$shortcut" ] || fail "the installer made no Start-menu shortcut"
registered || fail "the installer registered no uninstaller: $key"
"${wine[@]}" reg query "$key" "/reg:$bits" /v DisplayVersion | grep -q '1\.0\.0' ||
    fail "Apps & features shows no version"

check_installed_calculator

# The uninstaller copies itself elsewhere and goes on from there, so its end is waited for.
"${wine[@]}" "$folder/Uninstall.exe" /S
for _ in $(seq 300); do
    [ ! -e "$folder" ] && [ ! -e "$shortcut" ] && ! registered && ! vendor_left && exit 0
    sleep 0.2
done
[ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
! registered || fail "the uninstaller left its entry under Apps & features"
fail "the uninstaller left the key $vendor_key in a view of the registry"
