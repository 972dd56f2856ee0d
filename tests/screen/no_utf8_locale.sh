#!/usr/bin/env bash
# Where the system has no UTF-8 locale, as a static program finds none on a system without
# glibc's, the prompt says so once and reads its lines with the terminal's own editing, which takes
# the characters beyond ASCII that the line editor could not: 2×3 is 6. The locales are hidden under
# an empty file system mounted over their folder, in a mount namespace of the test's own, which
# takes the superuser: skipped (77) where it cannot be had, or where tmux is missing.
#
#   no_utf8_locale.sh PROGRAM WORK_DIR
set -euo pipefail
program=$1 work=$2
locales=/usr/lib/locale
unshare --mount sh -c "mount -t tmpfs none $locales" 2>/dev/null ||
    { echo "no mount namespace of the test's own here"; exit 77; }
. "$(dirname "$0")/tmux.sh"

start_screen "$work" 80 10 unshare --mount sh -c \
    "mount -t tmpfs none $locales && exec \"\$0\" -i" "$program"
shows $'complexcalc: lines not edited: the system has no UTF-8 locale\n> '
keys '2×3' Enter
shows $'complexcalc: lines not edited: the system has no UTF-8 locale\n> 2×3\n6+0i\n> '
keys C-d
shows $'complexcalc: lines not edited: the system has no UTF-8 locale\n> 2×3\n6+0i\n>\nended 0'
echo "with no UTF-8 locale the prompt says so, and takes each character as typed"
