# Sourced by the Windows tests' scripts: sets the array wine to the command that runs a Windows
# program, from $1 as CMake gives its emulator (its words in one argument, separated by ';', as
# setarch;-R;/usr/lib/wine/wine64), and wineserver to the server beside that Wine.
IFS=';' read -r -a wine <<<"$1"
wineserver="$(dirname "${wine[-1]}")/wineserver"
