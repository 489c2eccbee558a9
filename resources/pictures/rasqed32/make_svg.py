#!/usr/bin/env python3
"""Writes the resource editor's authored pictures as SVG (32 x 32 unless said otherwise).

Group pictures group01..group16, the file picture file17, the toolbar buttons tool00..tool14,
the preview buttons picon0/picon1, the assistant's picture (146 x 296) and the welcome page's
option pictures. render.sh turns them into the PNG files the program carries."""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")


def tile(body, fill="#dfe6ee", edge="#4a5a6a"):
    return ('<rect x="1.5" y="1.5" width="29" height="29" rx="5" fill="%s" stroke="%s" '
            'stroke-width="2"/>%s' % (fill, edge, body))


GROUPS = {
    # 1 textures: four wall tiles
    1: tile('<rect x="6" y="6" width="10" height="10" fill="#a0673a"/>'
            '<rect x="16" y="6" width="10" height="10" fill="#7d8a96"/>'
            '<rect x="6" y="16" width="10" height="10" fill="#7d8a96"/>'
            '<rect x="16" y="16" width="10" height="10" fill="#a0673a"/>'),
    # 2 sounds: a speaker with waves
    2: tile('<path d="M7 13h5l6-5v16l-6-5H7z" fill="#2e5d8a"/>'
            '<path d="M21 11q4 5 0 10M24 8q7 8 0 16" fill="none" stroke="#2e5d8a" '
            'stroke-width="2" stroke-linecap="round"/>'),
    # 3 video clips: a film strip
    3: tile('<rect x="7" y="5" width="18" height="22" fill="#333"/>'
            '<rect x="11" y="9" width="10" height="6" fill="#9cd3ff"/>'
            '<rect x="11" y="17" width="10" height="6" fill="#9cd3ff"/>'
            '<path d="M8.5 7v2M8.5 12v2M8.5 17v2M8.5 22v2M23.5 7v2M23.5 12v2M23.5 17v2M23.5 22v2" '
            'stroke="#fff" stroke-width="1.5"/>'),
    # 4 effect clips: a burst
    4: tile('<path d="M16 4l3 8 8-3-5 7 6 5-8 0 0 8-4-7-5 6 1-8-8-2 7-4-3-7 6 5z" '
            'fill="#ff8a1e" stroke="#c04a00" stroke-width="1"/><circle cx="16" cy="16" r="3" '
            'fill="#ffe066"/>'),
    # 5 wall clips: a sliding door
    5: tile('<rect x="7" y="5" width="18" height="22" fill="#6b7b8b"/>'
            '<rect x="8" y="6" width="7.5" height="20" fill="#aab8c4"/>'
            '<rect x="16.5" y="6" width="7.5" height="20" fill="#aab8c4"/>'
            '<path d="M13 16h2M17 16h2" stroke="#333" stroke-width="2"/>'),
    # 6 robots: a robot's head with its eye
    6: tile('<rect x="7" y="9" width="18" height="15" rx="3" fill="#8a2d2d"/>'
            '<circle cx="16" cy="16.5" r="4.5" fill="#ffdf3a" stroke="#222" stroke-width="1"/>'
            '<circle cx="16" cy="16.5" r="1.8" fill="#222"/>'
            '<path d="M11 9l-2-4M21 9l2-4" stroke="#8a2d2d" stroke-width="2"/>'),
    # 7 robot joints: two arms and the joint
    7: tile('<path d="M7 25l9-9 9-5" fill="none" stroke="#4a5a6a" stroke-width="4" '
            'stroke-linecap="round"/><circle cx="16" cy="16" r="4" fill="#e0a030" '
            'stroke="#4a5a6a" stroke-width="1.5"/>'),
    # 8 weapons: a bolt with its trail
    8: tile('<path d="M5 22l12-6" stroke="#ffb0b0" stroke-width="3" stroke-linecap="round"/>'
            '<path d="M11 19l12-6" stroke="#ff4040" stroke-width="3" stroke-linecap="round"/>'
            '<circle cx="24" cy="12.5" r="4" fill="#ff2020"/>'),
    # 9 power-ups: a shield orb
    9: tile('<circle cx="16" cy="16" r="10" fill="#3fa9f5" stroke="#1a5f9a" stroke-width="2"/>'
            '<path d="M16 10v12M10 16h12" stroke="#fff" stroke-width="3"/>'),
    # 10 polygon models: a wireframe cube
    10: tile('<path d="M9 12l7-5 8 5v10l-8 5-7-5z" fill="#c8e6c9" stroke="#2e7d32" '
             'stroke-width="1.5"/><path d="M9 12l7 5 8-5M16 17v10" fill="none" stroke="#2e7d32" '
             'stroke-width="1.5"/>'),
    # 11 gauges: a dial
    11: tile('<path d="M6 21a10 10 0 0 1 20 0z" fill="#fff" stroke="#4a5a6a" stroke-width="2"/>'
             '<path d="M16 21l6-7" stroke="#d32f2f" stroke-width="2" stroke-linecap="round"/>'
             '<circle cx="16" cy="21" r="2" fill="#333"/>'),
    # 12 object bitmaps: a picture
    12: tile('<rect x="6" y="7" width="20" height="18" fill="#bfe3ff" stroke="#4a5a6a"/>'
             '<path d="M6 25l7-8 5 5 3-3 5 6z" fill="#4c8c3a"/><circle cx="21" cy="12" r="2.5" '
             'fill="#ffd34d"/>'),
    # 13 player ship: the ship from above
    13: tile('<path d="M16 4l5 14 5 4v4l-10-3-10 3v-4l5-4z" fill="#7b8fa3" stroke="#2d3a47" '
             'stroke-width="1.5"/><path d="M16 9v9" stroke="#9cd3ff" stroke-width="2"/>'),
    # 14 cockpits: the cockpit's window
    14: tile('<path d="M4 26l4-16h16l4 16z" fill="#5a6a7a"/>'
             '<path d="M9 22l2.5-9h9l2.5 9z" fill="#9cd3ff"/><circle cx="16" cy="24.5" r="1.5" '
             'fill="#ffdf3a"/>'),
    # 15 marker: a flag
    15: tile('<path d="M10 27V5" stroke="#333" stroke-width="2"/>'
             '<path d="M11 6h13l-3 5 3 5H11z" fill="#e53935"/>'),
    # 16 reactors: the reactor's core
    16: tile('<path d="M16 5l9.5 5.5v11L16 27l-9.5-5.5v-11z" fill="#455a64" stroke="#263238" '
             'stroke-width="1.5"/><circle cx="16" cy="16" r="5" fill="#ff7043"/>'
             '<circle cx="16" cy="16" r="2" fill="#fff59d"/>'),
}

FILE = ('<path d="M7 3h13l6 6v20H7z" fill="#fff" stroke="#4a5a6a" stroke-width="2"/>'
        '<path d="M20 3v6h6" fill="#dfe6ee" stroke="#4a5a6a" stroke-width="2"/>'
        '<rect x="9.5" y="14" width="14" height="9" rx="1.5" fill="#8a2d2d"/>'
        '<path d="M12 16.5h9M12 19h9M12 21.5h6" stroke="#fff" stroke-width="1.2"/>')


def plain(body):
    return body


TOOLS = {
    0: FILE.replace('#8a2d2d', '#2e7d32') + '<circle cx="24" cy="7" r="5" fill="#ffd34d" stroke="#8d6e00"/>',
    1: ('<path d="M3 9h9l3 3h14v15H3z" fill="#f2c14e" stroke="#8d6e00" stroke-width="1.5"/>'
        '<path d="M3 27l5-11h23l-5 11z" fill="#ffd97a" stroke="#8d6e00" stroke-width="1.5"/>'),
    2: ('<path d="M3 9h9l3 3h14v15H3z" fill="#f2c14e" stroke="#8d6e00" stroke-width="1.5"/>'
        '<path d="M16 24V14M11 18l5-5 5 5" fill="none" stroke="#1a5f9a" stroke-width="3" '
        'stroke-linecap="round" stroke-linejoin="round"/>'),
    3: ('<path d="M6 3h14l6 6v20H6z" fill="#fff" stroke="#4a5a6a" stroke-width="2"/>'
        '<path d="M10 12h11M10 16h11M10 20h7" stroke="#4a5a6a" stroke-width="1.5"/>'
        '<circle cx="21" cy="22" r="5" fill="none" stroke="#1a5f9a" stroke-width="2"/>'
        '<path d="M24.5 25.5l4 4" stroke="#1a5f9a" stroke-width="3" stroke-linecap="round"/>'),
    4: ('<path d="M6 26l2-7L22 5l5 5-14 14z" fill="#ffca28" stroke="#6d4c00" stroke-width="1.5"/>'
        '<path d="M6 26l2-7 5 5z" fill="#f5deb3"/><path d="M19 8l5 5" stroke="#6d4c00" '
        'stroke-width="1.5"/>'),
    5: ('<rect x="4" y="14" width="17" height="14" fill="#c8e6c9" stroke="#2e7d32" '
        'stroke-width="1.5"/><path d="M13 20L27 6M19 6h8v8" fill="none" stroke="#1a5f9a" '
        'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'),
    6: ('<rect x="4" y="4" width="24" height="24" rx="4" fill="#c8e6c9" stroke="#2e7d32" '
        'stroke-width="1.5"/><path d="M16 9v14M9 16h14" stroke="#2e7d32" stroke-width="4" '
        'stroke-linecap="round"/>'),
    7: ('<rect x="4" y="4" width="24" height="24" rx="4" fill="#ffcdd2" stroke="#c62828" '
        'stroke-width="1.5"/><path d="M10 10l12 12M22 10L10 22" stroke="#c62828" '
        'stroke-width="4" stroke-linecap="round"/>'),
    8: ''.join('<rect x="%d" y="%d" width="11" height="11" fill="#3a6ea5"/>' % (x, y)
               for x in (4, 17) for y in (4, 17)),
    9: ''.join('<rect x="%d" y="%d" width="6" height="6" fill="#3a6ea5"/>' % (x, y)
               for x in (4, 13, 22) for y in (4, 13, 22)),
    10: ''.join('<rect x="4" y="%d" width="5" height="5" fill="#3a6ea5"/>'
                '<path d="M12 %.1fh16" stroke="#333" stroke-width="2"/>' % (y, y + 2.5)
                for y in (5, 13.5, 22)),
    11: ('<rect x="3" y="5" width="26" height="22" fill="#fff" stroke="#4a5a6a" stroke-width="1.5"/>'
         '<rect x="3" y="5" width="26" height="5" fill="#3a6ea5"/>'
         '<path d="M3 15.5h26M3 21h26M12 10v17M21 10v17" stroke="#4a5a6a" stroke-width="1"/>'),
    12: ('<path d="M7 13l9-6 9 6v11l-9 6-9-6z" fill="#c8e6c9" stroke="#2e7d32" stroke-width="1.5"/>'
         '<path d="M7 13l9 6 9-6M16 19v11" fill="none" stroke="#2e7d32" stroke-width="1.5"/>'
         '<path d="M20 3l4-1 2 3-9 9-3 1 1-3z" fill="#ffca28" stroke="#6d4c00"/>'),
    13: ('<path d="M3 16q13-13 26 0-13 13-26 0z" fill="#fff" stroke="#333" stroke-width="2"/>'
         '<circle cx="16" cy="16" r="5.5" fill="#3a6ea5"/><circle cx="16" cy="16" r="2.5" '
         'fill="#111"/>'),
    14: ('<circle cx="16" cy="16" r="13" fill="#fff59d" stroke="#8d6e00" stroke-width="2"/>'
         '<text x="16" y="23" font-family="sans-serif" font-size="19" font-weight="bold" '
         'text-anchor="middle" fill="#1a5f9a">?</text>'),
}

PICONS = {
    0: ('<rect x="5" y="7" width="22" height="4" rx="1" fill="#333"/>'
        '<rect x="5" y="14" width="22" height="4" rx="1" fill="#333"/>'
        '<rect x="5" y="21" width="22" height="4" rx="1" fill="#333"/>'),
    1: ('<path d="M25 16a9 9 0 1 1-3-6.7" fill="none" stroke="#1a5f9a" stroke-width="3.5" '
        'stroke-linecap="round"/><path d="M18 5l6 4-5 4z" fill="#1a5f9a"/>'),
}


def write(name, body, w=32, h=32):
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">%s</svg>\n' % (w, h, w, h, body))


def main():
    os.makedirs(HERE, exist_ok=True)
    for g, body in GROUPS.items():
        write("group%02d" % g, body)
    write("file17", FILE)
    for i, body in TOOLS.items():
        write("tool%02d" % i, body)
    for i, body in PICONS.items():
        write("picon%d" % i, body)
    # The assistant's picture: a tall panel with the file and a model.
    write("assistant",
          '<rect width="146" height="296" fill="#3a6ea5"/>'
          '<rect width="146" height="120" fill="#2b5784"/>'
          '<rect y="230" width="146" height="66" fill="#6b9bc8"/>'
          '<g transform="translate(25 40) scale(3)">' + FILE + '</g>'
          '<g transform="translate(25 160) scale(3)">' + GROUPS[10] + '</g>', 146, 296)
    write("welcome_open", TOOLS[1])
    write("welcome_new", TOOLS[0])
    write("welcome_ham", FILE)


if __name__ == "__main__":
    main()
