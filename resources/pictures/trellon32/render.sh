#!/bin/sh
# Renders the authored SVG pictures (make_svg.py) into the 32 x 32 PNG files trellon32 is built
# with (icons/). Needs python3 and ImageMagick; run it after changing make_svg.py. The build only
# reads the PNG files.
set -e
cd "$(dirname "$0")"
python3 make_svg.py
mkdir -p icons
for svg in svg/*.svg; do
    name=$(basename "$svg" .svg)
    convert -background none "$svg" -resize 32x32 -depth 8 "icons/$name.png"
done
