#!/usr/bin/env python3
"""Converts a PSF console font laid out in PC character-set order into the raw
8x16 BIOS font asset: 256 glyphs of 16 bytes, top scan line first, bit 7 the
leftmost pixel.

Usage: make_bios_font.py FONT.psf[.gz] OUT.bin

The glyph order is checked against the PSF's Unicode table (when present):
glyph n must carry the Unicode character that code page 437 assigns to n.
"""
import gzip
import sys

CP437_LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_char(n):
    if n < 32:
        return CP437_LOW[n]
    if n == 0x7F:
        return "⌂"
    return bytes([n]).decode("cp437")


def main(src, dst):
    data = open(src, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] != b"\x36\x04":
        sys.exit("not a PSF1 font")
    mode, height = data[2], data[3]
    if height != 16:
        sys.exit("font is not 8x16")
    count = 512 if mode & 1 else 256
    glyphs = data[4:4 + count * height]
    if mode & 2:
        table = data[4 + count * height:]
        pos = 0
        for n in range(count):
            chars = []
            while True:
                u = table[pos] | table[pos + 1] << 8
                pos += 2
                if u == 0xFFFF:
                    break
                chars.append(chr(u))
            if n < 256 and n != 0 and cp437_char(n) not in chars:
                sys.exit("glyph %02X is not %r (table says %r)" % (n, cp437_char(n), chars))
    open(dst, "wb").write(glyphs[:256 * 16])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
