#!/usr/bin/env bash
# Runs the Windows calculator's prompt under Wine on a pseudo-terminal, where Wine gives it a
# console whose own editing reads each line, types lines at it, and checks what the console shows
# and that the prompt ends with status 0.
#
#   prompt.sh WINE PROGRAM WORK_DIR
#
# WINE is the command that runs a Windows program, in CMake's list form (see wine.sh). Wine draws
# the console with escape sequences of its own: they, and its CRs, are taken out of the screen
# before it is compared. Three runs: one ended by quit, one by Ctrl-Z then Enter, a console's end
# of input, and one of characters beyond ASCII, which the console takes from the pseudo-terminal
# in the UTF-8 locale and the program reads and writes as what they show.
set -euo pipefail
emulator=$1 program=$2 work=$3
. "$(dirname "$0")/wine.sh" "$emulator"

mkdir -p "$work"
export LC_ALL=C.UTF-8

# Types the keys once the console shows the first prompt, and leaves what the console showed in
# $work/screen, its escape sequences and CRs taken out.
run() {
    rm -f "$work/keys" "$work/raw"
    mkfifo "$work/keys"
    timeout 60 script -qfec "stty raw -echo; $(printf '%q ' "${wine[@]}" "$program" -i); \
echo \"status \$?\"" /dev/null <"$work/keys" >"$work/raw" 2>&1 &
    local console=$!
    exec 3>"$work/keys"
    for _ in $(seq 600); do
        grep -q '>' "$work/raw" 2>/dev/null && break
        sleep 0.1
    done
    printf "$1" >&3
    exec 3>&-
    wait "$console" || { echo "the console ended with $?"; exit 1; }
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/raw" | tr -d '\r' >"$work/screen"
}

# Each line that the screen must show, in order, with any lines between.
shows() {
    if ! awk -v want="$(printf '%s\x1f' "$@")" '
        BEGIN { n = split(want, lines, "\x1f") - 1; at = 1 }
        at <= n && $0 == lines[at] { ++at }
        END { exit at <= n }' "$work/screen"; then
        echo "the console does not show, in order:"
        printf '  %s\n' "$@"
        echo "it shows:"
        cat "$work/screen"
        exit 1
    fi
}

run 'z = 3+4i\rabs(z)\r2+*3\rquit\r'
shows '>z = 3+4i' '>abs(z)' '5+0i' '>2+*3' \
    "    ^ expected a number, i, j, a function or '(' at column 3" '>quit' 'status 0'

run '1+1\r\x1a\r'
shows '>1+1' '2+0i' 'status 0'

run '5∠30°\r2€3\rquit\r'
shows '>5∠30°' '4.33013+2.5i' '>2€3' "   ^ unexpected character '€' (U+20AC) at column 2" '>quit' \
    'status 0'
