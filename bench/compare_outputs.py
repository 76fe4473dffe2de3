#!/usr/bin/env python3
"""Runs two builds of the program on the same installations and compares
everything they write, byte for byte.

    bench/compare_outputs.py OLD_BINARY NEW_BINARY [--run-bench PATH]
                             [--sizes 20000,200000,sparse] [--no-sample]

The installations: the sample (examples/bbs) and the benchmark's generated
ones (run_bench --make-installation), each with the classic four-line
VORLANE.CFG and with every setting on. Each binary runs on its own copy of
each (file times kept). Compared: the list, the label file, and every list
beside the main one. What is allowed to differ is the run's own clock only:
the list's creation time, the free space (another program may write to the
disk between the runs), the created time of a new label, and the times
stamped into the web page, the JSON document and the lists' own entries.
Prints one line per case and exits 1 when any differs.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "examples", "bbs")
RECORD = 160
CREATED = slice(132, 136)

EVERY_SETTING = (
    "ArchiveText = Y\r\nMoreArchives = Y\r\nSevenPlus = Y\r\n"
    "NewFilesList = C:\\FBB\\NEWFILES.TXT\r\nNewFilesDays = 3650\r\nUtf8List = C:\\FBB\\ALLFILES.UTF\r\n"
    "HtmlList = C:\\FBB\\ALLFILES.HTM\r\nJsonList = C:\\FBB\\ALLFILES.JSN\r\nAsciiFrames = Y\r\n"
)
EXTRA_LISTS = ["NEWFILES.TXT", "ALLFILES.UTF", "ALLFILES.HTM", "ALLFILES.JSN"]

# The run's clock and the disk's free space, wherever they are written.
CLOCK = [
    (re.compile(rb"List created on .*"), b"List created on <masked>"),
    (re.compile(rb"DiskFree ?: [0-9,.]+"), b"DiskFree: <masked>"),
    (re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d"), b"<time>"),
    (re.compile(rb"\d\d:\d\d:\d\d"), b"<time>"),
    (re.compile(rb'"free_bytes": \d+'), b'"free_bytes": <masked>'),
]


def masked(data):
    for pattern, replacement in CLOCK:
        data = pattern.sub(replacement, data)
    return data


def labels_differ(old, new):
    """The first record that differs other than in its created time, or None."""
    if len(old) != len(new):
        return "sizes %d and %d" % (len(old), len(new))
    for at in range(0, len(old), RECORD):
        a, b = bytearray(old[at : at + RECORD]), bytearray(new[at : at + RECORD])
        if a == b:
            continue
        a[CREATED] = b[CREATED] = b"\0\0\0\0"
        if a != b:
            return "record %d" % (at // RECORD + 1)
    return None


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def run(binary, root, labels_dir):
    env = dict(os.environ)
    env.update(
        {
            "FBB": "C:\\FBB",
            "VORLANE_DRIVE_C": os.path.join(root, "c"),
            "VORLANE_DRIVE_D": os.path.join(root, "d"),
            "VORLANE_DISPLAY": "none",
            "TZ": env.get("TZ", ":/etc/localtime"),
        }
    )
    done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL, capture_output=True)
    outputs = {
        "exit code": str(done.returncode).encode(),
        "stderr": done.stderr,
        "ALLFILES.TXT": read(os.path.join(root, "c", "YAPP", "ALLFILES.TXT")),
        "YAPPLBL.DAT": read(os.path.join(root, "c", "FBB", labels_dir, "YAPPLBL.DAT")),
    }
    for name in EXTRA_LISTS:
        outputs[name] = read(os.path.join(root, "c", "FBB", name))
    return outputs


def compare(name, source, labels_dir, old_binary, new_binary, work):
    failed = False
    for setting, text in (("classic", ""), ("every setting", EVERY_SETTING)):
        results = []
        for which, binary in (("old", old_binary), ("new", new_binary)):
            root = os.path.join(work, which)
            shutil.rmtree(root, ignore_errors=True)
            # The generated files are holes mostly: copied as holes.
            subprocess.run(["cp", "-a", "--sparse=always", source, root], check=True)
            with open(os.path.join(root, "c", "FBB", "VORLANE.CFG"), "ab") as cfg:
                cfg.write(text.encode())
            results.append(run(binary, root, labels_dir))
        old, new = results
        differences = []
        for key in old:
            a, b = old[key], new[key]
            if key == "YAPPLBL.DAT":
                why = labels_differ(a or b"", b or b"")
                if why:
                    differences.append("%s (%s)" % (key, why))
            elif (a is None) != (b is None) or (a is not None and masked(a) != masked(b)):
                differences.append(key)
        compared = [k for k in old if old[k] is not None]
        print(
            "%-28s %-14s %s (%s)"
            % (name, setting, "same" if not differences else "DIFFERS: " + ", ".join(differences), ", ".join(compared))
        )
        failed = failed or bool(differences)
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--run-bench", default=os.path.join("build-bench", "bench", "run_bench"))
    parser.add_argument("--sizes", default="20000,200000,sparse")
    parser.add_argument("--no-sample", action="store_true")
    args = parser.parse_args()
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    failed = False
    with tempfile.TemporaryDirectory(prefix="vorlane-compare-") as work:
        if not args.no_sample:
            failed |= compare("the sample", SAMPLE, "SYSTEM", old, new, work)
        for size in filter(None, args.sizes.split(",")):
            area = os.path.join(work, "area-" + size)
            subprocess.run([args.run_bench, "--make-installation", area, size], check=True, capture_output=True)
            name = "500000 in 5000 folders" if size == "sparse" else size + " in 130 folders"
            failed |= compare(name, area, "", old, new, work)
            shutil.rmtree(area)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
