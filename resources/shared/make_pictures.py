#!/usr/bin/env python3
"""Writes the configurator's pictures (4-bit bitmaps and icons) into the current folder:
the toolbar strip, the menu pictures, the About picture, the program icons and the tab
pattern. The results are kept in the repository beside this script; run it again after
changing a glyph.

Every glyph is drawn once, as pixel art on an 11 x 11 grid: the menu pictures (13 x 13)
show it with a one-pixel margin, the toolbar (24 x 24 per image) at double size with a
one-pixel margin. The instrument (icons, and with the computer the About picture) is drawn
on 16 x 16."""
import struct

# Letters of the pixel art and their colours (R, G, B). "." is the background: the menu
# colour (menu pictures are drawn as they are), replaced by the button face on the toolbar
# (flood fill from pixel (1, 1), so no glyph uses it), transparent in the icons.
COLOURS = {
    ".": (240, 240, 240),
    "k": (0, 0, 0),
    "d": (128, 128, 128),
    "g": (192, 192, 192),
    "w": (255, 255, 255),
    "n": (0, 0, 128),
    "b": (0, 80, 200),
    "l": (150, 200, 255),
    "G": (0, 110, 0),
    "e": (40, 180, 40),
    "R": (150, 0, 0),
    "r": (220, 30, 30),
    "y": (255, 215, 0),
    "o": (180, 130, 0),
    "c": (0, 160, 160),
    "m": (255, 255, 225),
}
LETTERS = list(COLOURS)

GLYPHS = {
    "new": """
        .kkkkkk....
        .kwwwwkk...
        .kwwwwkwk..
        .kwwwwkkkk.
        .kwwwwwwwk.
        .kwwwwwwwk.
        .kwwwwwwwk.
        .kwwwwwwwk.
        .kwwwwwwwk.
        .kwwwwwwwk.
        .kkkkkkkkk.""",
    "open": """
        ...........
        .oooo......
        .oyyyoooo..
        .oyyyyyyyo.
        .oyykkkkkkk
        .oykyyyyyyk
        .oykyyyyyk.
        .okyyyyyyk.
        .okyyyyyk..
        .kkkkkkkk..
        ...........""",
    "save": """
        .kkkkkkkkk.
        .kbwwwwwbk.
        .kbwkkkwbk.
        .kbwwwwwbk.
        .kbbbbbbbk.
        .kbbbbbbbk.
        .kbgggggbk.
        .kbgdgggbk.
        .kbgdgggbk.
        .kbgggggbk.
        .kkkkkkkkk.""",
    # The instrument's values come down to the computer / go up to the instrument.
    "read_all": """
        ...GGGGG...
        ...GeeeG...
        ...GeeeG...
        ...GeeeG...
        .GGGeeeGGG.
        ..GeeeeeG..
        ...GeeeG...
        ....GeG....
        .....G.....
        k.........k
        kkkkkkkkkkk""",
    "write_group": """
        .....R.....
        ....RrR....
        ...RrrrR...
        ..RrrrrrR..
        .RRRrrrRRR.
        ...RrrrR...
        ...RrrrR...
        ...RrrrR...
        ...RRRRR...
        k.........k
        kkkkkkkkkkk""",
    "write_all": """
        ..R.....R..
        .RrR...RrR.
        RrrrR.RrrrR
        RRrRR.RRrRR
        .RrR...RrR.
        .RrR...RrR.
        .RrR...RrR.
        .RRR...RRR.
        ...........
        k.........k
        kkkkkkkkkkk""",
    "write_changed": """
        .......R...
        ......RrR..
        .y.y.RrrrR.
        ..y..RRrRR.
        .y.y..RrR..
        ......RrR..
        ......RrR..
        ......RRR..
        ...........
        k.........k
        kkkkkkkkkkk""",
    # A chart recorder's traces.
    "registration": """
        k..........
        k.......rr.
        k......r..r
        k..r..r....
        k.r.r.r....
        kr...r.....
        k..........
        k.bb....bb.
        kb..bbbb..b
        k..........
        kkkkkkkkkkk""",
    "export": """
        kkkkkk.....
        kwwwwkk....
        kwwwwkwk...
        kwwwwkkkk..
        kwwwwwwbk..
        kwbbbbbbbb.
        kwbbbbbbbbb
        kwbbbbbbbb.
        kwwwwwwbk..
        kwwwwwwwk..
        kkkkkkkkk..""",
    "print": """
        ...kkkkk...
        ...kwwwk...
        ...kwwwk...
        .kkkkkkkkk.
        kgggggggggk
        kgggggggeGk
        kgggggggggk
        kkkkkkkkkkk
        .kwwwwwwwk.
        .kwkkkkkwk.
        .kkkkkkkkk.""",
    # Plug and socket, joined / apart.
    "connect": """
        ...........
        ...........
        ..kkkkkkkkk
        ..kggkkdedk
        ..kggkkdddk
        kkkggkkdddk
        ..kggkkdddk
        ..kggkkdddk
        ..kkkkkkkkk
        ...........
        ...........""",
    "disconnect": """
        ...........
        ...........
        .kkk...kkkk
        .kgk...kdrk
        .kgkkk.kddk
        kkgk...kddk
        .kgkkk.kddk
        .kgk...kddk
        .kkk...kkkk
        ...........
        ...........""",
    # Instruments on the bus, the computer below.
    "network": """
        ...........
        kkk.kkk.kkk
        krk.krk.krk
        kkk.kkk.kkk
        .k...k...k.
        .k...k...k.
        kkkkkkkkkkk
        .....k.....
        ...kkkkk...
        ...klllk...
        ...kkkkk...""",
    "check": """
        ...........
        ...........
        .........ee
        ........eee
        .......eee.
        .e....eee..
        eee..eee...
        .eeeeee....
        ..eeee.....
        ...ee......
        ...........""",
    "help": """
        ...bbbbb...
        .bbbbbbbbb.
        .bbbwwwbbb.
        bbbwbbbwbbb
        bbbbbbbwbbb
        bbbbbbwbbbb
        bbbbbwbbbbb
        bbbbbbbbbbb
        .bbbbwbbbb.
        .bbbbbbbbb.
        ...bbbbb...""",
    "about": """
        ...bbbbb...
        .bbbbbbbbb.
        .bbbbwbbbb.
        bbbbbbbbbbb
        bbbbwwbbbbb
        bbbbbwbbbbb
        bbbbbwbbbbb
        bbbbbwbbbbb
        .bbbwwwbbb.
        .bbbbbbbbb.
        ...bbbbb...""",
    # An open door and the way out.
    "exit": """
        kkkkkk.....
        kooook.....
        kooook.....
        kooook.e...
        kooook.ee..
        kooeeeeeeee
        kooook.ee..
        kooook.e...
        kooook.....
        kooook.....
        kkkkkk.....""",
}

# The instrument: a panel meter showing "75", two lamps and three keys.
INSTRUMENT = """
    ................
    .kkkkkkkkkkkkkk.
    .kggggggggggggk.
    .kgkkkkkkkkkkgk.
    .kgkrrrkkrrrkgk.
    .kgkkkrkkrkkkgk.
    .kgkkkrkkrrrkgk.
    .kgkkkrkkkkrkgk.
    .kgkkkrkkrrrkgk.
    .kgkkkkkkkkkkgk.
    .kggggggggggggk.
    .kgegeggdgdgdgk.
    .kggggggggggggk.
    .kkkkkkkkkkkkkk.
    ...kk......kk...
    ................"""

# The computer the configurator runs on (About picture).
COMPUTER = """
    .kkkkkkkkkkkk.
    .kggggggggggk.
    .kgbbbbbbbbgk.
    .kgbllllbbbgk.
    .kgbbbbbbbbgk.
    .kgbllllllbgk.
    .kgbbbbbbbbgk.
    .kgbllbbbbbgk.
    .kgbbbbbbbbgk.
    .kggggggggggk.
    .kkkkkkkkkkkk.
    .....kkkk.....
    ...kkkkkkkk..."""

# A light diagonal hatch for the pages' pattern brush.
PATTERN = """
    lwwwlwwwlwwwlwww
    wlwwwlwwwlwwwlww
    wwlwwwlwwwlwwwlw
    wwwlwwwlwwwlwwwl""" * 4

# Image i of the toolbar strip: the buttons' eight, then three spare ones.
TOOLBAR = ["new", "open", "save", "read_all", "write_group", "write_all", "registration",
           "check", "write_changed", "connect", "disconnect"]
# File menu_<name>.bmp: the glyph it shows.
MENU = {"new": "new", "open": "open", "save": "save", "exit": "exit", "read_all": "read_all",
        "write_group": "write_group", "write_all": "write_all", "registration": "registration",
        "network": "network", "check": "check", "help": "help", "about": "about",
        "print": "print", "html": "export"}


def art(text):
    rows = [line.strip() for line in text.strip("\n").splitlines() if line.strip()]
    width = len(rows[0])
    assert all(len(row) == width for row in rows), "ragged pixel art"
    assert all(letter in COLOURS for row in rows for letter in row), "unknown colour letter"
    return rows


def placed(rows, size, scale=1, margin=0):
    """pixel(x, y) of `rows` drawn at `scale` with `margin` background pixels around."""
    def pixel(x, y):
        gx, gy = (x - margin) // scale, (y - margin) // scale
        if x < margin or y < margin or gy >= len(rows) or gx >= len(rows[0]):
            return "."
        return rows[gy][gx]
    return pixel


def about_scene(computer, instrument):
    """The computer at the top left, cabled to the instrument at the bottom right."""
    def pixel(x, y):
        if x < 14 and y < 13:
            return computer[y][x]
        if x >= 16 and y >= 16:
            return instrument[y - 16][x - 16]
        if (x == 7 and 13 <= y <= 23) or (y == 23 and 7 <= x <= 16):
            return "d"
        return "."
    return pixel


def dib(width, height, pixel, icon=False, background=None):
    """BITMAPINFOHEADER, the palette and the 4-bit rows (bottom-up); for an icon doubled
    height and a 1-bit AND mask in which the background is transparent. `background`
    replaces the colour of "."."""
    def index(x, y):
        letter = pixel(x, y)
        return 0 if icon and letter == "." else LETTERS.index(letter)

    stride4 = ((width * 4 + 31) // 32) * 4
    rows = b""
    for y in reversed(range(height)):
        row = bytearray(stride4)
        for x in range(width):
            row[x // 2] |= index(x, y) << (4 if x % 2 == 0 else 0)
        rows += bytes(row)
    masks = b""
    if icon:
        stride1 = ((width + 31) // 32) * 4
        for y in reversed(range(height)):
            row = bytearray(stride1)
            for x in range(width):
                if pixel(x, y) == ".":
                    row[x // 8] |= 0x80 >> (x % 8)
            masks += bytes(row)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * (2 if icon else 1), 1, 4, 0,
                         len(rows) + len(masks), 0, 0, 16, 0)
    colours = list(COLOURS.values())
    if icon:  # black behind the transparent pixels
        colours[0] = (0, 0, 0)
    elif background:
        colours[0] = background
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    return header + palette + rows + masks


def write_bmp(name, width, height, pixel, background=None):
    body = dib(width, height, pixel, background=background)
    with open(name, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 64) + body)


def write_ico(name, size, pixel):
    body = dib(size, size, pixel, icon=True)
    with open(name, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(body), 6 + 16))
        f.write(body)


if __name__ == "__main__":
    glyphs = {name: art(text) for name, text in GLYPHS.items()}
    strip = [placed(glyphs[name], 24, scale=2, margin=1) for name in TOOLBAR]
    write_bmp("toolbar.bmp", 24 * len(TOOLBAR), 24, lambda x, y: strip[x // 24](x % 24, y))
    for file_name, glyph in MENU.items():
        write_bmp(f"menu_{file_name}.bmp", 13, 13, placed(glyphs[glyph], 13, margin=1))
    instrument = art(INSTRUMENT)
    pattern = art(PATTERN)
    write_bmp("tabs.bmp", 16, 16, placed(pattern, 16))
    # The About box's texts stand on white.
    write_bmp("about.bmp", 32, 32, about_scene(art(COMPUTER), instrument), background=(255, 255, 255))
    write_ico("main.ico", 32, placed(instrument, 32, scale=2))
    write_ico("small.ico", 16, placed(instrument, 16))
