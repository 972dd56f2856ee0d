#!/usr/bin/env bash
# Runs the Windows calculator under Wine with a stand-in command interpreter that logs every
# command line it is given, and checks which commands the calculator ran, and in what order.
#
#   commands.sh piped|console|console-no-color WINE PROGRAM STAND_IN INPUT EXPECTED LOG WORK_DIR
#
# WINE is the command that runs a Windows program, in CMake's list form (see wine.sh).
# piped: the input comes from the file INPUT and the output goes to a file, which must be
# EXPECTED (written with LF line ends) with CR LF line ends. console: the calculator runs on a
# pseudo-terminal, where Wine gives it a console, and INPUT is typed there, each line ended by a
# CR as on a console, followed by one more line for the final pause; Wine draws the console with
# escape sequences of its own, so the screen is not compared. console-no-color: the same, with
# NO_COLOR set. console-typo: the same, with a line that is no number typed first, which the
# calculator asks again for. In every mode the log of commands must be LOG, and the calculator
# must exit 0.
#
# Wine takes COMSPEC, which names the interpreter, from its own registry rather than from the
# environment, so it is set on the Windows side, by the real interpreter that starts the program.
set -euo pipefail
mode=$1 emulator=$2 program=$3 stand_in=$4 input=$5 expected=$6 log=$7 work=$8
. "$(dirname "$0")/wine.sh" "$emulator"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

mkdir -p "$work"
commands="$work/commands.log"
rm -f "$commands" "$work/output"
export COMPLEXCALC_COMMAND_LOG
COMPLEXCALC_COMMAND_LOG=$(windows_path "$commands")
# The stand-in logs "started" as the calculator is about to start: its console is there by then.
interpreter=$(windows_path "$stand_in")
line="set COMSPEC=$interpreter&& $interpreter started&& $(windows_path "$program")"

status=0
case $mode in
piped)
    # Run as every transcript is, through the real interpreter.
    cmake "-DEMULATOR=$emulator;cmd;/c" "-DPROGRAM=$line" "-DINPUT=$input" "-DEXPECTED=$expected" \
        -DLINE_END=CRLF -DSECONDS=60 "-DWORK_DIR=$work/transcript" \
        -P "$(dirname "$0")/../transcript.cmake" || status=$?
    ;;
console | console-no-color | console-typo)
    if [ "$mode" = console-no-color ]; then
        export NO_COLOR=1
    else
        unset NO_COLOR
    fi
    rm -f "$work/keys"
    mkfifo "$work/keys"
    # Typed before Wine's console takes the terminal, a CR would still become a line feed.
    timeout 60 script -qfec "stty raw -echo; $(printf '%q ' "${wine[@]}" cmd /c "$line")" /dev/null \
        <"$work/keys" >"$work/screen" 2>&1 &
    console=$!
    exec 3>"$work/keys"
    for _ in $(seq 600); do
        [ -s "$commands" ] && break
        sleep 0.1
    done
    typo=""
    [ "$mode" = console-typo ] && typo='x\r'
    { printf "$typo"; tr '\n' '\r' <"$input"; printf '\r'; } >&3
    exec 3>&-
    wait "$console" || status=$?
    ;;
*)
    echo "commands.sh: no mode $mode"
    exit 2
    ;;
esac

if [ "$status" -ne 0 ]; then
    echo "the calculator exited with $status"
    exit 1
fi
# The stand-in writes CR LF line ends.
if ! cmp -s <(printf 'started\n'; cat "$log") <(tr -d '\r' <"$commands"); then
    echo "the commands run are not those in $log:"
    cat "$commands"
    exit 1
fi
