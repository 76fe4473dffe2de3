"""The program's screen font: the BIOS's 8x16 font of the PC character set
with four glyphs of its own. E1h is the star after the version number, E2h
the diagonal stripes that fill the main screen's background (each line is the
one above it moved one pixel left, and the last moves on into the first, so
the tile joins its neighbours on every side), E3h a small radio mast with its
waves (the bottom line's mark) and E4h a radio wave (the mark after the
program's name)."""

GLYPHS = {
    0xE1: [
        "........",
        "...#....",
        "...#....",
        "..###...",
        "#######.",
        "..###...",
        "...#....",
        "...#....",
    ],
    0xE3: [
        "........",
        "........",
        ".#....#.",
        "#..##..#",
        "#..##..#",
        ".#.##.#.",
        "...##...",
        "...##...",
        "..#..#..",
        "..####..",
        ".#....#.",
        ".#....#.",
        "#......#",
    ],
    0xE4: [
        "........",
        "........",
        "........",
        "........",
        ".##.....",
        "#..#....",
        "....#..#",
        ".....##.",
        "........",
        ".##.....",
        "#..#....",
        "....#..#",
        ".....##.",
    ],
}


def stripe_tile():
    """Two lit pixels in eight, one pixel further left on each line."""
    lines = []
    for y in range(16):
        bits = 0
        for x in range(8):
            if (x + y) % 8 < 2:
                bits |= 0x80 >> x
        lines.append(bits)
    return lines


def glyph_bytes(rows):
    out = []
    for row in rows:
        assert len(row) == 8, row
        out.append(sum(0x80 >> i for i, ch in enumerate(row) if ch == "#"))
    return out + [0] * (16 - len(out))


def make(bios_font):
    font = bytearray(bios_font)
    for code, rows in GLYPHS.items():
        font[code * 16:code * 16 + 16] = bytes(glyph_bytes(rows))
    font[0xE2 * 16:0xE2 * 16 + 16] = bytes(stripe_tile())
    return bytes(font)
