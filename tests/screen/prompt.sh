#!/usr/bin/env bash
# The prompt's line as a terminal shows it, drawn by tmux: a long line typed, then the window
# narrowed and widened in the middle of it, each time shown again whole from the prompt on, with
# nothing of it left on the rows about; Tab completing a function's name with its parenthesis; and
# Ctrl-D on an empty line ending the prompt with no ^D shown. Each step waits for what the screen is
# to show, up to a patience; skipped where tmux is missing.
#
#   prompt.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
. "$(dirname "$0")/tmux.sh"

start_screen "$work" 20 12 "$program" -i

shows "> "
keys '100+200+300+400+500+600+700+800+900+1000'
shows $'> 100+200+300+400+50\n0+600+700+800+900+10\n00'
size 60 12
shows '> 100+200+300+400+500+600+700+800+900+1000'
size 30 12
shows $'> 100+200+300+400+500+600+700+\n800+900+1000'
keys Enter
shows $'> 100+200+300+400+500+600+700+\n800+900+1000\n5500+0i\n> '
keys 'hyp' Tab
shows $'> 100+200+300+400+500+600+700+\n800+900+1000\n5500+0i\n> hypot('
keys '3, 4)' Enter
shows $'> 100+200+300+400+500+600+700+\n800+900+1000\n5500+0i\n> hypot(3, 4)\n5+0i\n> '
keys C-d
shows $'> 100+200+300+400+500+600+700+\n800+900+1000\n5500+0i\n> hypot(3, 4)\n5+0i\n>\nended 0'
echo "the prompt's line is shown whole at each size, Tab completes, Ctrl-D ends it"
