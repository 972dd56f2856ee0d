#!/usr/bin/env sh
# Makes complexcalc.ico, in 16, 32, 48 and 256 pixels, from complexcalc.svg beside it, with
# Debian's librsvg2-bin (rsvg-convert) and icoutils (icotool). The largest is kept as PNG, as
# Windows has it at that size.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
    rsvg-convert --width "$size" --height "$size" complexcalc.svg --output "$work/$size.png"
done
icotool --create --output complexcalc.ico "$work/16.png" "$work/32.png" "$work/48.png" \
    --raw="$work/256.png"
