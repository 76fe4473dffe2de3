#!/usr/bin/env python3
"""Makes the program's font and pictures in their stored forms:

  assets/centre_picture.bin         168x255, 2 bits per pixel, 42 bytes a row
  assets/corner_pictures_font.bin   the corner pictures 1 to 4 (64x64, 4 bits
                                    per pixel, 32 bytes a row, 2048 bytes each)
                                    followed by the 4096-byte screen font
  assets/logo_picture.bin           words 80, 25, 4000, then 4000 bytes of cells

Usage: make_screen_assets.py [--preview DIR]
  run from anywhere; reads assets/bios_font_8x16.bin and writes the three
  files beside it. --preview also writes PNG pictures of the credits screen
  (as the VGA shows it and as a terminal's half blocks show it), the logo and
  the main screen to DIR, for looking at.

The drawings are in draw_centre_picture.py, draw_corner_pictures.py,
draw_logo_picture.py and draw_screen_font.py; the output is the same bytes on
every run.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw_centre_picture  # noqa: E402
import draw_corner_pictures  # noqa: E402
import draw_logo_picture  # noqa: E402
import draw_screen_font  # noqa: E402
from pixel_canvas import EGA, Canvas, write_png  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")

# The centre picture's colour table: pixel value to VGA colour.
CENTRE_COLOURS = [0, 7, 15, 9]
# Where the credits screen draws the corner pictures (stored order).
CORNER_PLACES = [(424, 113), (160, 113), (424, 338), (160, 338)]
CENTRE_PLACE = (232, 112)
# The captions and the names under the pictures: column, row, colour, text.
CAPTIONS = [
    (19, 6, 9, "Programming"), (19, 11, 3, "DOS layer"),
    (51, 6, 9, "Programming"), (51, 11, 3, "Video and terminal"),
    (49, 20, 9, "Main Programming:"), (50, 25, 3, "The Vorlane project"),
    (19, 20, 9, "Spreading:"), (17, 25, 3, "FBB packet radio"),
]


def pack_centre(canvas):
    out = bytearray()
    for y in range(canvas.height):
        for x in range(0, canvas.width, 4):
            byte = 0
            for i in range(4):
                byte |= canvas.get(x + i, y) << (6 - 2 * i)
            out.append(byte)
    assert len(out) == 255 * 42
    return bytes(out)


def pack_corner(canvas):
    out = bytearray()
    for y in range(canvas.height):
        for x in range(0, canvas.width, 2):
            out.append(canvas.get(x, y) << 4 | canvas.get(x + 1, y))
    assert len(out) == 2048
    return bytes(out)


def pack_logo(cells):
    assert len(cells) == 4000
    return struct.pack("<HHH", 80, 25, 4000) + cells


def credits_screen(bios_font, centre, corners):
    screen = Canvas(640, 480)
    for y in range(centre.height):
        for x in range(centre.width):
            screen.set(CENTRE_PLACE[0] + x, CENTRE_PLACE[1] + y, CENTRE_COLOURS[centre.get(x, y)])
    for corner, (x, y) in zip(corners, CORNER_PLACES):
        screen.blit(corner, x, y)
    for column, row, colour, text in CAPTIONS:
        screen.fill_rect(column * 8, row * 16, (column + len(text)) * 8 - 1, row * 16 + 15, 0)
        screen.bitmap_text(bios_font, column * 8, row * 16, text, colour)
    return screen


def text_screen_rows(cells, font):
    rows = []
    for row in range(25):
        for line in range(16):
            out = []
            for column in range(80):
                code, attribute = cells[(row * 80 + column) * 2], cells[(row * 80 + column) * 2 + 1]
                bits = font[code * 16 + line]
                for bit in range(8):
                    lit = bits & (0x80 >> bit)
                    out.append(EGA[attribute & 15] if lit else EGA[(attribute >> 4) & 7])
            rows.append(out)
    return rows


def main_screen_cells():
    """A sample of the main screen with the status panel, for the preview."""
    cells = bytearray(b"\x20\x07" * 2000)
    def poke(column, row, text, attribute):
        for i, code in enumerate(text):
            cells[(row * 80 + column + i) * 2:(row * 80 + column + i) * 2 + 2] = bytes((code, attribute))
    def shade(column, row):
        if column < 80 and row < 25:
            cells[(row * 80 + column) * 2 + 1] = 0x08
    def window(x1, y1, x2, y2, attribute, title):
        x1, y1, x2, y2 = x1 - 1, y1 - 1, x2 - 1, y2 - 1
        poke(x1, y1, b"\xC9" + b"\xCD" * (x2 - x1 - 1) + b"\xBB", attribute)
        poke(x1 + 2, y1, title, attribute)
        for row in range(y1 + 1, y2):
            poke(x1, row, b"\xBA" + b" " * (x2 - x1 - 1) + b"\xBA", attribute)
            shade(x2 + 1, row), shade(x2 + 2, row)
        poke(x1, y2, b"\xC8" + b"\xCD" * (x2 - x1 - 1) + b"\xBC", attribute)
        shade(x2 + 1, y2), shade(x2 + 2, y2)
        for column in range(x1 + 2, x2 + 3):
            shade(column, y2 + 1)
    poke(0, 0, b" Vorlane\xE4 V2.0\xE1 for FBB version 7.00x (DOS)" + b" " * 26 + b"07-03-1997 ", 0x1F)
    for row in range(1, 25):
        poke(0, row, b"\xE2" * 80, 0x19)
    bottom = b"  \xE3 Tidying the download area of your FBB packet-radio BBS and writing its list".ljust(80)
    poke(0, 24, bottom, 0x1E)
    poke(0, 24, bottom[:3], 0x1F)
    window(3, 3, 30, 11, 0x1B, b"[ Info ]")
    labels = [b"Records    :     ", b"Files      :     ", b"Directories:     ", b"Max. Dirs  : 130",
              b"Max. Record: 15000", b"Deleted entries: "]
    for i, label in enumerate(labels):
        poke(4, 4 + i, label, 0x17)
    poke(17, 4, b"1234", 0x1E)
    for x1, y1, title, fill, attribute in ((34, 3, b"[ Sorting YAPPLBL.DAT ]", 40, 0x04),
                                           (34, 8, b"[ Reality Check ]", 23, 0x02),
                                           (34, 13, b"[ Creating Index ]", 9, 0x09)):
        window(x1, y1, 77, y1 + 3, 0x7F, title)
        poke(35, y1, b"0%                50%               100%", 0x70)
        poke(35, y1 + 1, b"\xDB" * 40, 0x70)
        poke(35, y1 + 1, b"\xDB" * fill, attribute)
    return bytes(cells)


def half_blocks(screen):
    """What a terminal shows of mode 12h: each 8x16 cell as two blocks in the
    mean colours of its halves (text cells come out as characters there)."""
    rows = []
    for half in range(60):
        out = []
        for column in range(80):
            total = [0, 0, 0]
            for y in range(half * 8, half * 8 + 8):
                for x in range(column * 8, column * 8 + 8):
                    for k in range(3):
                        total[k] += EGA[screen.get(x, y)][k]
            out.extend([tuple(v // 64 for v in total)] * 8)
        rows.extend([out] * 8)
    return rows


def main(argv):
    preview = None
    if len(argv) == 3 and argv[1] == "--preview":
        preview = argv[2]
    elif len(argv) != 1:
        sys.exit(__doc__)
    bios_font = open(os.path.join(ASSETS, "bios_font_8x16.bin"), "rb").read()
    assert len(bios_font) == 4096
    screen_font = draw_screen_font.make(bios_font)
    centre = draw_centre_picture.draw(bios_font)
    corners = draw_corner_pictures.draw_all(bios_font)
    logo = draw_logo_picture.draw().cells()

    open(os.path.join(ASSETS, "centre_picture.bin"), "wb").write(pack_centre(centre))
    open(os.path.join(ASSETS, "corner_pictures_font.bin"), "wb").write(
        b"".join(pack_corner(c) for c in corners) + screen_font)
    open(os.path.join(ASSETS, "logo_picture.bin"), "wb").write(pack_logo(logo))

    if preview:
        os.makedirs(preview, exist_ok=True)
        screen = credits_screen(bios_font, centre, corners)
        write_png(os.path.join(preview, "credits.png"), 640, 480,
                  [[EGA[screen.get(x, y)] for x in range(640)] for y in range(480)])
        write_png(os.path.join(preview, "credits_half_blocks.png"), 640, 480, half_blocks(screen))
        write_png(os.path.join(preview, "logo.png"), 640, 400, text_screen_rows(logo, bios_font))
        write_png(os.path.join(preview, "main_screen.png"), 640, 400,
                  text_screen_rows(main_screen_cells(), screen_font))


if __name__ == "__main__":
    main(sys.argv)
