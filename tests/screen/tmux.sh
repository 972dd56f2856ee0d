# What the screen tests share, sourced by each: a tmux server of the test's own, a program run in
# its one window, keys sent to it, and a wait until the screen shows a text. Exits 77, which the
# tests take for skipped, where tmux is missing.
#
#   . tmux.sh; start_screen WORK_DIR WIDTH HEIGHT PROGRAM [ARGUMENT...]
command -v tmux >/dev/null || { echo "no tmux"; exit 77; }

# The server's socket in a short folder of its own: a socket's path has room for 107 bytes alone,
# which a build folder deep in another may pass.
sockets=$(mktemp -d /tmp/complexcalc-tmux.XXXXXX)
socket="$sockets/s"
stop_screen() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$sockets"; }
trap stop_screen EXIT
screen() { tmux -S "$socket" capture-pane -p -t prompt; }
keys() { tmux -S "$socket" send-keys -t prompt "$@"; }
size() { tmux -S "$socket" resize-window -t prompt -x "$1" -y "$2"; }

# Runs the program with its arguments in a window of the size given, in a terminal that takes
# escapes, in the C locale, its history kept under the work folder, and says how it ended.
start_screen() {
    local work=$1 width=$2 height=$3 command
    shift 3
    rm -rf "$work" && mkdir -p "$work/state"
    command=$(printf '%q ' env -u NO_COLOR TERM=xterm LC_ALL=C "XDG_STATE_HOME=$work/state" "$@")
    tmux -S "$socket" -f /dev/null new-session -d -s prompt -x "$width" -y "$height" \
        "$command; echo \"ended \$?\"; sleep 600"
}

# Waits, up to the patience in seconds ($patience, 10 unless set), until the screen, its blank
# rows at the end left out, is exactly the text; as tmux shows it, with no blank at the end of a row.
shows() {
    local expected shown waited=0
    expected=$(printf '%s\n' "$1" | sed 's/ *$//')
    while [ "$waited" -lt "$((${patience:-10} * 20))" ]; do
        shown=$(screen | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
        [ "$shown" = "$expected" ] && return 0
        sleep 0.05
        waited=$((waited + 1))
    done
    echo "the screen shows:"; screen; echo "where it should show:"; echo "$expected"
    exit 1
}
