#!/usr/bin/env bash
# Prints the time that makes the packages the same bytes wherever they are built, for
# SOURCE_DATE_EPOCH: the last commit's time in a git checkout, and in an unpacked source release,
# which has no git, the time of its files, which is that commit's.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ -e .git ]; then
    git log -1 --format=%ct
else
    stat -c %Y CMakeLists.txt
fi
