#!/usr/bin/env bash
# The prompt's line as a terminal shows it, drawn by tmux: a long line typed, then the window
# narrowed and widened in the middle of it, each time shown again whole from the prompt on, with
# nothing of it left on the rows about; Tab completing a function's name with its parenthesis; and
# Ctrl-D on an empty line ending the prompt with no ^D shown. Each step waits for what the screen is
# to show, up to a patience; exits 77, which the test takes for skipped, where tmux is missing.
#
#   prompt.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
command -v tmux >/dev/null || { echo "no tmux"; exit 77; }
rm -rf "$work" && mkdir -p "$work/state"
# The server's socket in a short folder of its own: a socket's path has room for 107 bytes alone,
# which a build folder deep in another may pass.
sockets=$(mktemp -d /tmp/complexcalc-tmux.XXXXXX)
socket="$sockets/s"
screen() { tmux -S "$socket" capture-pane -p -t prompt; }
stop() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$sockets"; }
trap stop EXIT

# Waits until the screen, its blank rows at the end left out, is exactly the text; as tmux shows
# it, with no blank at the end of a row.
shows() {
    local expected shown
    expected=$(printf '%s\n' "$1" | sed 's/ *$//')
    for _ in $(seq 1 200); do
        shown=$(screen | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
        [ "$shown" = "$expected" ] && return 0
        sleep 0.05
    done
    echo "the screen shows:"; screen; echo "where it should show:"; echo "$expected"
    exit 1
}

tmux -S "$socket" -f /dev/null new-session -d -s prompt -x 20 -y 12 \
    "env -u NO_COLOR TERM=xterm LC_ALL=C XDG_STATE_HOME='$work/state' '$program' -i; echo \"ended \$?\"; sleep 60"
keys() { tmux -S "$socket" send-keys -t prompt "$@"; }
size() { tmux -S "$socket" resize-window -t prompt -x "$1" -y 12; }

shows "> "
keys '100+200+300+400+500+600+700+800+900+1000'
shows $'> 100+200+300+400+50\n0+600+700+800+900+10\n00'
size 60
shows '> 100+200+300+400+500+600+700+800+900+1000'
size 30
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
