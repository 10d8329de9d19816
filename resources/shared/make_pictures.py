#!/usr/bin/env python3
"""Writes the configurator's small pictures (4-bit bitmaps and icons). Run once; the
results are kept in the repository beside this script."""
import struct

# The 16-colour palette (B, G, R, 0).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
WHITE, GREY, NAVY, TEAL = 15, 7, 4, 6


def dib(width, height, pixel, mask=None):
    """BITMAPINFOHEADER + palette + 4-bit rows (bottom-up); with `mask` the icon form
    (doubled height and a 1-bit AND mask)."""
    stride4 = ((width * 4 + 31) // 32) * 4
    rows = b""
    for y in reversed(range(height)):
        row = bytearray(stride4)
        for x in range(width):
            row[x // 2] |= pixel(x, y) << (4 if x % 2 == 0 else 0)
        rows += bytes(row)
    masks = b""
    if mask is not None:
        stride1 = ((width + 31) // 32) * 4
        for y in reversed(range(height)):
            row = bytearray(stride1)
            for x in range(width):
                if mask(x, y):
                    row[x // 8] |= 0x80 >> (x % 8)
            masks += bytes(row)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * (2 if mask else 1), 1, 4, 0,
                         len(rows) + len(masks), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + palette + rows + masks


def write_bmp(name, width, height, pixel):
    body = dib(width, height, pixel)
    with open(name, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 64) + body)


def write_ico(name, size, pixel):
    body = dib(size, size, pixel, mask=lambda x, y: False)
    with open(name, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(body), 6 + 16))
        f.write(body)


def framed(colour, size):
    """A filled square with a dark frame on a white background two pixels wide (pixel
    (1, 1), where the toolbar's background is taken, stays white)."""
    def pixel(x, y):
        if not (2 <= x <= size - 3 and 2 <= y <= size - 3):
            return WHITE
        if x in (2, size - 3) or y in (2, size - 3):
            return NAVY
        return colour
    return pixel


if __name__ == "__main__":
    # Toolbar strip: 11 images of 24 x 24, each its own colour, background white.
    strip_colours = [2, 3, 6, 9, 10, 11, 12, 13, 14, 5, 1]
    write_bmp("toolbar.bmp", 24 * 11, 24,
              lambda x, y: framed(strip_colours[x // 24], 24)(x % 24, y))
    # Menu pictures 13 x 13.
    menu = {"new": 2, "open": 3, "save": 6, "exit": 1, "read_all": 9, "write_group": 10,
            "write_all": 11, "registration": 12, "network": 13, "check": 14, "help": 5,
            "about": 4, "print": 8, "html": 10}
    for name, colour in menu.items():
        write_bmp(f"menu_{name}.bmp", 13, 13, framed(colour, 13))
    write_bmp("tabs.bmp", 16, 16, framed(TEAL, 16))
    write_bmp("about.bmp", 32, 32, framed(TEAL, 32))
    write_ico("main.ico", 32, framed(TEAL, 32))
    write_ico("small.ico", 16, framed(TEAL, 16))
