#!/usr/bin/env bash
# The installed program's prompt on a terminal, as tmux draws it: a line edited with the arrow keys
# (12, Left, +) is answered as 1+2, and the Up key recalls it. A program that read its lines with
# the terminal's own editing would take the keys' escapes for characters and refuse the line. The
# program may start slowly under an emulator, so each step waits long. Skipped (77) where the
# build has no line editing to check (0: its configure found no libedit), or where tmux is missing.
#
#   arrow_keys.sh WORK_DIR 1|0 [EMULATOR...] PROGRAM
set -euo pipefail
work=$1 editing=$2
shift 2
[ "$editing" = 1 ] || { echo "this build reads lines with the terminal's own editing"; exit 77; }
. "$(dirname "$0")/../screen/tmux.sh"
patience=120

start_screen "$work" 40 10 "$@" -i
shows "> "
keys 12 Left +
shows "> 1+2"
keys Enter
shows $'> 1+2\n3+0i\n> '
keys Up
shows $'> 1+2\n3+0i\n> 1+2'
keys Enter C-d
shows $'> 1+2\n3+0i\n> 1+2\n3+0i\n>\nended 0'
echo "the installed program edits its lines and recalls them"
