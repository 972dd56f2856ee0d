#!/usr/bin/env bash
# Checks the Windows packages that CPack made, each after its checksum: the .zip holds the program
# and its documents; the installer and the MSI install, run and uninstall in a fresh Wine prefix
# (tests/windows/installer.sh and msi.sh), the MSI also over an MSI of a lower version made from
# the same files.
#
#   windows.sh zip ZIP
#   windows.sh installer WINE BITS INSTALLER INPUT EXPECTED WORK_DIR
#   windows.sh msi WINE BITS MSI ZIP INPUT EXPECTED WORK_DIR SOURCE_DIR
#
# WINE is the command that runs a Windows program, in CMake's list form (see
# tests/windows/wine.sh); BITS is the program's, 64 or 32.
set -euo pipefail
. "$(dirname "$0")/package_checks.sh"
windows_tests="$(dirname "$0")/../windows"

case $1 in
zip)
    zip=$2
    check_sum "$zip"
    contents=$(unzip -l "$zip")
    for file in bin/complexcalc.exe LICENSE README.md; do
        grep -q "/$file\$" <<<"$contents" || { echo "the .zip lacks $file"; exit 1; }
    done
    ;;
installer)
    check_sum "$4"
    "$windows_tests/installer.sh" "${@:2}"
    ;;
msi)
    emulator=$2 bits=$3 msi=$4 zip=$5 input=$6 expected=$7 work=$8 source=$9
    check_sum "$msi"
    lower="$work/lower"
    rm -rf "$lower"
    mkdir -p "$lower"
    unzip -q "$zip" -d "$lower"
    staged="$lower/$(basename "$zip" .zip)"
    architecture=x64
    [ "$bits" = 64 ] || architecture=x86
    cmake "-DCPACK_TEMPORARY_DIRECTORY=$staged" -DCPACK_PACKAGE_VERSION=0.9.0 \
        "-DCPACK_PACKAGE_FILE_NAME=complexcalc-0.9.0-win$bits" \
        "-DCPACK_COMPLEXCALC_MSI_DIR=$source/packaging/msi" \
        "-DCPACK_COMPLEXCALC_ICON=$source/windows/complexcalc.ico" \
        "-DCPACK_COMPLEXCALC_MSI_ARCHITECTURE=$architecture" -P "$source/packaging/msi/msi.cmake"
    "$windows_tests/msi.sh" "$emulator" "$bits" "$msi" "$staged/complexcalc-0.9.0-win$bits.msi" \
        "$input" "$expected" "$work/install"
    ;;
esac
