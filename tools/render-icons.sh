#!/bin/sh
# Renders the hicolor PNGs from the one icon source, resources/icons/cuisun.svg.
# Run it after changing the SVG and commit the PNGs, so a build needs no SVG renderer.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh librsvg2-bin
src=resources/icons/cuisun.svg
for size in 16 22 24 32 48 64 128 256 512; do
  dir=resources/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" "$src" --output "$dir/cuisun.png"
done
