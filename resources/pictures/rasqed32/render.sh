#!/bin/sh
# Renders the authored SVG pictures (make_svg.py) into the PNG files rasqed32 is built with:
# 32 and 16 pixels for the group, file, toolbar and preview-button pictures, grey twins for the
# disabled toolbar buttons. Needs ImageMagick; run it after changing make_svg.py.
set -e
cd "$(dirname "$0")"
python3 make_svg.py
for svg in svg/*.svg; do
    name=$(basename "$svg" .svg)
    case "$name" in
    assistant) convert -background none "$svg" "$name.png" ;;
    welcome_*) convert -background none "$svg" -resize 32x32 "$name.png" ;;
    *)
        convert -background none "$svg" -resize 32x32 -depth 8 "${name}_32.png"
        convert -background none "$svg" -resize 16x16 -depth 8 "${name}_16.png"
        case "$name" in
        tool*) convert "${name}_32.png" -colorspace Gray -fill white -colorize 45% \
                   -depth 8 "${name}_off_32.png" ;;
        esac
        ;;
    esac
done
