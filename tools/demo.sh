#!/usr/bin/env bash
# Runs Vorlane on a copy of the sample BBS installation in examples/bbs: drive
# C: and D: are mapped to the copy, FBB names C:\FBB.
set -euo pipefail
binary=${1:-build/vorlane}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vorlane-demo.XXXXXX)
cp -r "$here/examples/bbs/." "$work/"
echo "Sample installation copied to $work"
set +e
VORLANE_DRIVE_C="$work/c" VORLANE_DRIVE_D="$work/d" FBB='C:\FBB' "$binary" DEBUG
code=$?
set -e
echo "Exit code: $code"
if [ -f "$work/c/YAPP/ALLFILES.TXT" ]; then
  echo "File list: $work/c/YAPP/ALLFILES.TXT"
fi
echo "Debug log: $(dirname "$binary")/VORLANE.LOG"
