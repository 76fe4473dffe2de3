#!/usr/bin/env python3
"""Makes the sample BBS installation of examples/bbs that `make demo` runs on.

Usage: tools/make_sample_bbs.py [OUT]     (default: examples/bbs)

Drive C: is OUT/c, D: is OUT/d. FBB lives in C:\\FBB; its two YAPP drives are
C:\\YAPP\\ and D:\\PUB\\. The archives are the real packers' fixtures of
tests/describe/fixtures (zip, arj, lha, arc), the ZOO archive is built here
from its published layout, the label file from FBB's record layout. Some
labels are stale on purpose (files and folders that are gone, a duplicate, a
label of a drive's root, a path that climbs out) so the sort has something to
drop. The result is committed; run this again only to change the sample.
"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FIXTURES = os.path.join(ROOT, "tests", "describe", "fixtures")


def write(out, relative, data):
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("cp437"))


def copy(out, fixture, relative):
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(os.path.join(FIXTURES, fixture), path)


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0xA001 if crc & 1 else 0)
    return crc


def zoo(members):
    """A ZOO archive with stored members: the archive header, then for each
    member its directory entry and its data, the entries chained by their
    next-entry positions, ended by an empty entry."""
    tag = b"\xdc\xa7\xc4\xfd"
    header = b"ZOO 2.10 Archive.\x1a".ljust(20, b"\0") + tag
    header += struct.pack("<IiBB", 34, -34, 2, 0)
    entry_size = 56
    out = bytearray(header)
    for name, data in members:
        at = len(out)
        next_at = at + entry_size + len(data)
        entry = tag + struct.pack("<BB", 1, 0)  # type 1, stored
        entry += struct.pack("<II", next_at, at + entry_size)
        entry += struct.pack("<HHH", 0x5821, 0x6000, crc16(data))  # 1996-01-01 12:00
        entry += struct.pack("<II", len(data), len(data))
        entry += struct.pack("<BBBB", 2, 0, 0, 0)  # version 2.0, not deleted, structure 0
        entry += struct.pack("<IH", 0, 0)  # comment
        entry += name.encode("ascii").ljust(13, b"\0")
        assert len(entry) == 51
        entry = entry.ljust(entry_size, b"\0")
        out += entry + data
    out += tag + b"\0" * (entry_size - len(tag))
    return bytes(out)


def label(path, text, number):
    record = path.encode("cp437").ljust(80, b"\0")[:80]
    record += text.encode("cp437").ljust(40, b"\0")[:40]
    record += b"SYSOP  \0"
    record += struct.pack("<iI", number, 820454400 + 86400 * number)
    record += b"\0" * 24
    assert len(record) == 160
    return record


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "examples", "bbs")
    if os.path.exists(out):
        shutil.rmtree(out)

    write(out, "c/FBB/INIT.SRV", """\
# FBB 7.00 configuration of the sample BBS (only what Vorlane reads matters here)
#
# BBS callsign
PI8ZEB
# Node number
1
# Second BBS call
PI8ZEB-1
# Hierarchical address
PI8ZEB.#ZH.NLD.EU
# Directory of the users' files (YAPPLBL.DAT)
C:\\FBB\\SYSTEM
# Mail directory
C:\\FBB\\MAIL
# Binary mail directory
C:\\FBB\\BINMAIL
# YAPP download directories
C:\\YAPP\\,D:\\PUB\\
# Docs directory
C:\\FBB\\DOCS
# Help directory
C:\\FBB\\LANG
# Maximum number of users
50
# Sysop callsign
PA3SYS
""".replace("\n", "\r\n"))
    write(out, "c/FBB/VORLANE.CFG", """\
# Vorlane configuration of the sample BBS
#
# 1. the file list to write
C:\\YAPP\\ALLFILES.TXT
# 2. a text file copied to the end of the list
C:\\FBB\\FOOTER.TXT
# 3. the description of a file nothing else describes (40 characters at most)
No description available
# 4. write new labels into YAPPLBL.DAT (Y or N)
Y
""".replace("\n", "\r\n"))
    write(out, "c/FBB/FOOTER.TXT", """\

   Files can be downloaded with the YAPP protocol: type  D <filename>
   New uploads are welcome in the UPLOAD area.  73 de PA3SYS, sysop of PI8ZEB
""".replace("\n", "\r\n"))

    # Drive C:, first YAPP directory (A:).
    write(out, "c/YAPP/README.TXT", "Welcome to the download area of PI8ZEB.\r\n")
    write(out, "c/YAPP/NEWS.TXT", "What is new this month: see the UTIL and HAM folders.\r\n")
    copy(out, "sfxzip1.exe", "c/YAPP/UTIL/PKZ204G.EXE")
    copy(out, "readdoc.arj", "c/YAPP/UTIL/ARJ241.ARJ")
    copy(out, "level2.lzh", "c/YAPP/UTIL/LHA255.LZH")
    copy(out, "sfxlzh.exe", "c/YAPP/UTIL/LHA213.EXE")
    write(out, "c/YAPP/UTIL/LIST.COM", b"\xe9\x00\x00" + b"\x90" * 61)
    copy(out, "diz.zip", "c/YAPP/GAMES/ADVENT.ZIP")
    copy(out, "manual.zip", "c/YAPP/GAMES/CHESS.ZIP")
    copy(out, "files.arc", "c/YAPP/GAMES/TETRIS.ARC")
    write(out, "c/YAPP/GAMES/HELLO.BAS", "10 PRINT \"HELLO FROM PI8ZEB\"\r\n20 GOTO 10\r\n")
    copy(out, "manual.arj", "c/YAPP/HAM/LOGBOOK.ARJ")
    copy(out, "level1.lzh", "c/YAPP/HAM/DOS/PACKET.LZH")
    write(out, "c/YAPP/HAM/DOS/BAYCOM.DOC", "BayCom modem notes.\r\n")
    copy(out, "sfxarj.exe", "c/YAPP/HAM/DOS/TOOLS/TNC2.EXE")
    write(out, "c/YAPP/HAM/DOS/TOOLS/KISS.C", "/* KISS mode for the TNC */\r\nint main(void) { return 0; }\r\n")
    copy(out, "pic87a.gif", "c/YAPP/PICTURES/QSLCARD.GIF")
    copy(out, "pic89a.gif", "c/YAPP/PICTURES/ANTENNA.GIF")
    write(out, "c/YAPP/PICTURES/NOTGIF.GIF", "GIFTS for the sysop: a plain text, not a picture.\r\n")
    write(out, "c/YAPP/PICTURES/SHACK.JPG", b"\xff\xd8\xff\xe0\0\x10JFIF\0" + b"\0" * 40)

    # Drive D:, second YAPP directory (B:).
    write(out, "d/PUB/INDEX.TXT", "Public files of PI8ZEB.\r\n")
    write(out, "d/PUB/DOCS/FBB700.DOC", "FBB 7.00 sysop manual (excerpt).\r\n")
    write(out, "d/PUB/DOCS/BANDPLAN.TXT", "IARU region 1 band plan.\r\n")
    copy(out, "descript.pak", "d/PUB/SOFT/4DOS.PAK")
    copy(out, "readme.zip", "d/PUB/SOFT/YAPPC.ZIP")
    write(out, "d/PUB/SOFT/MODEMS.ZOO",
          zoo([("MODEMS.TXT", b"Modem settings.\r\n"), ("README.1ST", b"Read this first.\r\n")]))
    write(out, "d/PUB/SOFT/SOUND.WAV", b"RIFF\x24\0\0\0WAVEfmt " + b"\0" * 28)
    write(out, "d/PUB/SOFT/SETUP.INI", "[setup]\r\nport=COM1\r\n")

    # The label file: unsorted, as FBB appends, with stale entries.
    labels = [
        ("A:\\UTIL", "Utilities for the sysop"),
        ("B:\\DOCS", "Documentation"),
        ("A:\\UTIL\\PKZ204G.EXE", "PKZIP 2.04g, self-extracting"),
        ("A:\\GAMES", "Games for DOS"),
        ("A:\\HAM", "Amateur radio software"),
        ("A:\\HAM\\DOS", "Old DOS programs for packet radio"),
        ("A:\\HAM\\LOGBOOK.ARJ", "Contest logbook program"),
        ("A:\\UTIL\\PKZ204G.EXE", "PKZIP once more (a duplicate)"),
        ("A:\\OLDSTUFF", "A folder that is gone"),
        ("A:\\UTIL\\GONE.ZIP", "A file that is gone"),
        ("A:\\", "A label of the root"),
        ("A:\\..\\FBB\\INIT.SRV", "A path that climbs out"),
        ("B:\\DOCS\\FBB700.DOC", "FBB 7.00 sysop manual"),
        ("A:\\GAMES\\HELLO.BAS", "A BASIC greeting"),
    ]
    write(out, "c/FBB/SYSTEM/YAPPLBL.DAT",
          b"".join(label(path, text, n + 1) for n, (path, text) in enumerate(labels)))


if __name__ == "__main__":
    main()
