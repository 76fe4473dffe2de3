#!/usr/bin/env python3
"""Makes a Linux FBB installation for Vorlane's tests, laid out as Debian's
`fbb` package lays it out, below one folder instead of the host's root.

Usage: tools/make_linfbb.py OUT [--records 168|160] [--new-labels Y|N]

    OUT/etc/ax25/fbb/fbb.conf        as the package's `fbb` script writes it:
                                     its mandatory lines, then fbbopt.conf
    OUT/etc/ax25/fbb/VORLANE.CFG     Vorlane's own, beside fbb.conf
    OUT/var/ax25/fbb/yapplbl.dat     the labels, in the Linux FBB's records
    OUT/var/ax25/fbb/fbbdos/         drive C: (fbbdos = *,*,...,*: A, B and
                                     D to H are none, but E: below)
    OUT/var/ax25/fbb/fbbdos/yapp/    the YAPP folder, names as uploads make
                                     them: lower case, long, with blanks
    OUT/var/ax25/fbb/pub/            drive E:

The label records are the Linux FBB's `Rlabel` (include/fbb_serv.h): the
path (80 bytes), the label (40), the owner (8), then the number and the
date as C `long`: 8 bytes each on a 64-bit build (168-byte records, the
Debian package on amd64), 4 each where it was built with THIRTYTWOBITDATA
or for 32 bits (160), then 24 free bytes. Its label paths name a file on
its drives as the Linux FBB writes them (`vir_path`, src/yapp.c): the
drive's letter, ":\\", the path below the drive's folder in the file's own
case. Its numbers are message numbers, not positions. The file ends in
zeroed records, as the Linux FBB's compaction at its start leaves it
(`t_label`). All file dates are fixed (noon UTC) so lists compare.
"""
import argparse
import os
import struct

DAY = 869_054_400  # 1997-07-16 12:00 UTC

# One label: its path, its text, the owner, the Linux FBB's number, its date.
LABELS = [
    ("C:\\yapp\\util\\pkz204g.exe", "PKZIP 2.04g", "F6FBB", 1021, DAY),
    ("C:\\yapp\\util", "Utilities", "F6FBB", 1022, DAY),
    ("C:\\yapp\\antenna-calculator-v2.zip", "Antenna calculator", "F1ABC", 1044, DAY + 60),
    ("C:\\yapp\\docs\\Field Day Log.txt", "Field day 1997", "F6FBB", 1051, DAY + 120),
    ("C:\\yapp\\hamradio\\morse.txt", "Morse practice", "F1ABC", 1055, DAY + 150),
    ("C:\\yapp\\README.TXT", "Read this first", "F6FBB", 1058, DAY + 160),
    ("C:\\yapp\\gone.zip", "A file that is gone", "F6FBB", 1060, DAY + 180),
    ("A:\\old\\qsl.zip", "On a drive fbbdos has none for", "F6FBB", 1070, DAY + 240),
    ("E:\\kepler.txt", "Keplerian elements", "F6FBB", 1080, DAY + 300),
    ("E:\\Satellite Passes 1997.txt", "Passes over JN03", "F6FBB", 1081, DAY + 310),
]
ZEROED_RECORDS = 2

FILES = {
    "var/ax25/fbb/fbbdos/yapp/util/pkz204g.exe": b"MZ" + b"\0" * 62,
    "var/ax25/fbb/fbbdos/yapp/antenna-calculator-v2.zip": b"PK\5\6" + b"\0" * 18,
    "var/ax25/fbb/fbbdos/yapp/docs/Field Day Log.txt": b"Field day log\r\n",
    "var/ax25/fbb/fbbdos/yapp/README.TXT": b"Read me\r\n",
    "var/ax25/fbb/fbbdos/yapp/hamradio/morse.txt": b"-- --- .-. ... .\r\n",
    "var/ax25/fbb/pub/kepler.txt": b"AO-7\r\n",
    "var/ax25/fbb/pub/Satellite Passes 1997.txt": b"AO-10\r\n",
    "etc/ax25/fbb/FOOTER.TXT": b"73 de F6FBB\r\n",
}


def fbb_conf(out):
    """fbb.conf as `make_fbb_conf` of the package's /usr/sbin/fbb writes it,
    followed by the package's fbbopt.conf (its folder lines; the options
    the program does not read are a few of the package's own)."""
    var = os.path.join(out, "var/ax25/fbb")
    return f"""#
# FBB Set-up file
#
# default is /etc/ax25/fbb/fbb.conf
#
# may be changed using the /etc/ax25/fbb environment variable
#
##############################################################
#
# The following lines are mandatory
#
version = FBB7.0.11
# Callsign of BBS including H-route (full hierarchical information)
callsign = F6FBB.FMLR.FRA.EU
# SSID of BBS
ssid = 1
# Qra Locator of BBS
qraloc = JN03QL
# Qth of BBS
city = Toulouse
# First name of SYSOP
name = Jean-Paul
# Callsign of SYSOP
sysop = F6FBB
# Local time
loca = 0
#
# Optional lines
#

#        Name    Filename   Information
server = REQDIR  reqdir     Directory request

##################################################################

#
# The rest of lines overwrites defaults. Here are the default values
#

# Directory of data files
data = {var}

# Directory of config files
config = {out}/etc/ax25/fbb

# Directory of message files
messages = {var}/mail

# Directory of compressed files
compressed = {var}/binmail

# Directory of users
fbbdos = *,*,{var}/fbbdos,*,{var}/pub,*,*,*

# Directory of YAPP files
yapp = {var}/fbbdos/yapp

# Directory of documentation files
docs = /usr/share/doc/fbb

# Path and filename for import file
import = {var}/mail/mail.in

# Full log
logs = OK

# Test mode
test = NO

# Time (hour) for housekeeping (cleanup of messages)
housekeeping = 2
"""


def record(path, text, owner, number, created, size):
    wide = size == 168
    data = path.encode("latin-1").ljust(80, b"\0")
    data += text.encode("latin-1").ljust(40, b"\0")
    data += owner.encode("latin-1").ljust(8, b"\0")
    data += struct.pack("<qq" if wide else "<ii", number, created)
    data += b"\0" * 24
    assert len(data) == size
    return data


def write(out, relative, data):
    path = os.path.join(out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.utime(path, (DAY, DAY))


def main():
    parser = argparse.ArgumentParser(description="Makes a Linux FBB installation for the tests.")
    parser.add_argument("out")
    parser.add_argument("--records", type=int, choices=(160, 168), default=168)
    parser.add_argument("--new-labels", choices=("Y", "N"), default="Y",
                        help="the fourth line of VORLANE.CFG")
    args = parser.parse_args()
    out = os.path.abspath(args.out)

    write(out, "etc/ax25/fbb/fbb.conf", fbb_conf(out).encode("ascii"))
    write(out, "etc/ax25/fbb/VORLANE.CFG",
          b"C:\\allfiles.txt\r\nFOOTER.TXT\r\nFile of the Linux FBB\r\n" + args.new_labels.encode() + b"\r\n")
    for relative, data in FILES.items():
        write(out, relative, data)
    labels = b"".join(record(*label, args.records) for label in LABELS)
    labels += b"\0" * (args.records * ZEROED_RECORDS)
    write(out, "var/ax25/fbb/yapplbl.dat", labels)
    os.makedirs(os.path.join(out, "var/ax25/fbb/mail"), exist_ok=True)


if __name__ == "__main__":
    main()
