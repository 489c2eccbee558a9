#!/usr/bin/env python3
"""Writes the help assistant's authored pictures as SVG.

pathling0: the assistant's figure, a little violet guide drone with a lamp (124 x 92);
pathling1: the same figure in green; pathling2: a third picture, the drone asleep under a
moon (124 x 92); topic_book, topic_open, topic_page: the topic index's pictures (16 x 16): a
closed book, an open book with lines of text, a page. render_pathling.sh renders them."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")


def figure(body, shade, light):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="124" height="92" viewBox="0 0 124 92">'
            '<rect width="124" height="92" fill="#f4f1ea"/>'
            '<ellipse cx="62" cy="84" rx="30" ry="5" fill="#d8d2c4"/>'
            # antenna with its lamp
            '<path d="M62 22V9" stroke="#555" stroke-width="2.5"/>'
            '<circle cx="62" cy="8" r="5" fill="#ffd84a" stroke="#b08a00" stroke-width="1.5"/>'
            # body
            '<ellipse cx="62" cy="46" rx="34" ry="25" fill="%s" stroke="%s" stroke-width="3"/>'
            '<ellipse cx="52" cy="36" rx="12" ry="6" fill="%s" opacity="0.55"/>'
            # face plate and eyes
            '<rect x="40" y="40" width="44" height="18" rx="9" fill="#1f2430"/>'
            '%s'
            # little jets
            '<path d="M38 68l-6 10M86 68l6 10" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
            '<path d="M30 80l4-2M94 80l-4-2" stroke="#ff9a2e" stroke-width="3" stroke-linecap="round"/>'
            '</svg>' % (body, shade, light, '%s', shade))


EYES = ('<circle cx="53" cy="49" r="4.5" fill="#7fe8ff"/><circle cx="71" cy="49" r="4.5" '
        'fill="#7fe8ff"/><circle cx="54.5" cy="47.5" r="1.5" fill="#fff"/>'
        '<circle cx="72.5" cy="47.5" r="1.5" fill="#fff"/>')
SLEEPY = ('<path d="M48 50q5 3 10 0M66 50q5 3 10 0" fill="none" stroke="#7fe8ff" '
          'stroke-width="2.5" stroke-linecap="round"/>')


def book(closed):
    if closed:
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
                '<rect x="2.5" y="1.5" width="11" height="13" rx="1" fill="#3b5fa8" stroke="#1d2f5a"/>'
                '<rect x="4" y="1.5" width="1.5" height="13" fill="#1d2f5a"/>'
                '<rect x="7" y="4" width="5" height="2" fill="#e8e0c0"/></svg>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
            '<path d="M8 4Q5 2 1 3v10q4-1 7 1q3-2 7-1V3q-4-1-7 1z" fill="#fff" stroke="#1d2f5a"/>'
            '<path d="M8 4v10" stroke="#1d2f5a"/>'
            '<path d="M3 6h3.5M3 8h3.5M3 10h3.5M9.5 6H13M9.5 8H13M9.5 10H13" stroke="#6b7b8b"/>'
            '</svg>')


PAGE = ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
        '<path d="M3.5 1.5h6l3 3v10h-9z" fill="#fff" stroke="#4a5a6a"/>'
        '<path d="M9.5 1.5v3h3" fill="#dfe6ee" stroke="#4a5a6a"/>'
        '<path d="M5 7h6M5 9h6M5 11h4" stroke="#3b5fa8"/></svg>')


def main():
    os.makedirs(HERE, exist_ok=True)
    pictures = {
        "pathling0": figure("#8a5cc8", "#4f2a86", "#d9c6ff") % EYES,
        "pathling1": figure("#4fae5a", "#23692c", "#c8f0c8") % EYES,
        "pathling2": figure("#8a5cc8", "#4f2a86", "#d9c6ff").replace(
            '<rect width="124" height="92" fill="#f4f1ea"/>',
            '<rect width="124" height="92" fill="#1c2340"/>'
            '<circle cx="102" cy="18" r="10" fill="#f4eeb0"/><circle cx="106" cy="15" r="9" '
            'fill="#1c2340"/><circle cx="20" cy="14" r="1.5" fill="#fff"/>'
            '<circle cx="36" cy="26" r="1" fill="#fff"/><circle cx="88" cy="38" r="1" fill="#fff"/>'
            '<text x="92" y="62" font-family="sans-serif" font-size="11" fill="#f4eeb0">z z</text>')
        % SLEEPY,
        "topic_book": book(True),
        "topic_open": book(False),
        "topic_page": PAGE,
    }
    for name, svg in pictures.items():
        with open(os.path.join(HERE, name + ".svg"), "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
