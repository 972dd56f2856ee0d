#!/usr/bin/env bash
# Installs the MSI silently in a fresh Wine prefix, checks its files, its Start-menu entry and its
# entry under Apps & features, runs the installed calculator, uninstalls it silently and checks
# that nothing of it is left. Then installs an MSI of a lower version made from the same files,
# and this one over it, and checks that one copy is left.
#
#   msi.sh WINE BITS MSI LOWER_MSI INPUT EXPECTED WORK_DIR
#
# WINE is the command that runs a Windows program, in CMake's list form (see wine.sh); BITS is the
# program's, 64 or 32. The calculator is run once on the file INPUT, and must write
# EXPECTED (written with LF line ends) with CR LF line ends.
set -euo pipefail
emulator=$1 bits=$2 msi=$3 lower=$4 input=$5 expected=$6 work=$7
. "$(dirname "$0")/fresh_prefix.sh"

# Windows puts the entry of a per-machine install in the Start menu of all users; Wine 8 puts it in
# the installing user's.
start_menus=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The uninstall keys whose DisplayName is the calculator's, in either view of the registry, one a
# line, each followed by its view.
entries() {
    local view
    for view in 64 32; do
        "${wine[@]}" reg query "$uninstall" /s "/reg:$view" 2>/dev/null | tr -d '\r' |
            awk -v name="$name" -v view="/reg:$view" '/^HKEY_/ { key = $0 }
                $1 == "DisplayName" && sub(/^ *DisplayName +REG_SZ +/, "") && $0 == name {
                    print key " " view }'
    done
}
# The version that Apps & features shows of the one entry there is.
shown_version() {
    local entry
    entry=$(entries)
    "${wine[@]}" reg query "${entry% *}" "${entry##* }" /v DisplayVersion
}
# The Start-menu entries of the calculator, one a line.
shortcuts() {
    local menu
    for menu in "${start_menus[@]}"; do
        [ ! -e "$menu/$name.lnk" ] || echo "$menu/$name.lnk"
    done
}
# What of the calculator is left: its folder, its shortcut and its uninstall keys.
left() {
    [ ! -e "$folder" ] || find "$folder"
    shortcuts
    entries
}
msiexec() { "${wine[@]}" msiexec "$@" >/dev/null 2>&1; }

msiexec /i "$msi" /qn
for file in bin/complexcalc.exe LICENSE README.md; do
    [ -f "$folder/$file" ] || fail "the MSI put no $file in $program_files"
done
[ ! -e "$other_folder" ] || fail "the MSI put $(find "$other_folder") in $other_program_files"
[ "$(shortcuts | wc -l)" = 1 ] || fail "the MSI made no Start-menu entry"
[ "$(entries | wc -l)" = 1 ] || fail "the MSI made no single entry under Apps & features"
shown_version | grep -q '1\.0\.0' ||
    fail "Apps & features shows no version"

check_installed_calculator

msiexec /x "$msi" /qn
[ -z "$(left)" ] || fail "the uninstall left: $(left)"

# A later version replaces an earlier one.
msiexec /i "$lower" /qn
shown_version | grep -q '0\.9\.0' ||
    fail "the lower version was not installed"
msiexec /i "$msi" /qn
[ "$(entries | wc -l)" = 1 ] || fail "the upgrade left more than one copy: $(entries)"
shown_version | grep -q '1\.0\.0' ||
    fail "the upgrade did not install 1.0.0"
[ -f "$folder/bin/complexcalc.exe" ] || fail "the upgrade left no program"
msiexec /x "$msi" /qn
[ -z "$(left)" ] || fail "the uninstall after the upgrade left: $(left)"
