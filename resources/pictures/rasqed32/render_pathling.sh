#!/bin/sh
# Renders the help assistant's authored SVG pictures (make_pathling_svg.py) into the PNG files
# rasqed32 is built with. Needs ImageMagick; run it after changing make_pathling_svg.py.
set -e
cd "$(dirname "$0")"
python3 make_pathling_svg.py
for name in pathling0 pathling1 pathling2 topic_book topic_open topic_page; do
    convert -background none "svg/$name.svg" -depth 8 "$name.png"
done
