#!/usr/bin/env bash
# Runs Vorlane on a copy of the sample BBS installation in examples/bbs
# (drives C: and D: mapped to the copy, FBB=C:\FBB), in the terminal when
# there is one, then shows where the list is and its first screenful.
set -euo pipefail
binary=${1:-build/vorlane}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
here=$(cd "$(dirname "$0")/.." && pwd)
# The copy lies in the build tree, beside the program, and each demo starts
# from a fresh one: nothing is left in /tmp.
work=$(dirname "$binary")/demo
rm -rf "$work"
mkdir -p "$work"
cp -r "$here/examples/bbs/." "$work/"

run=(env VORLANE_DRIVE_C="$work/c" VORLANE_DRIVE_D="$work/d" FBB='C:\FBB' "$binary" DEBUG)
set +e
"${run[@]}"
code=$?
set -e

# The list's first screenful, then where everything is: both fit on the
# terminal's last screen.
rows=$(tput lines 2>/dev/null || echo 25)
[ "$rows" -gt 12 ] 2>/dev/null || rows=25
list="$work/c/YAPP/ALLFILES.TXT"
echo
if [ -f "$list" ]; then
  # head stops reading early: the pipe's writers may end by SIGPIPE.
  if command -v iconv >/dev/null 2>&1; then
    iconv -f CP437 -t UTF-8 "$list" | tr -d '\r' | head -n $((rows - 8)) || true
  else
    tr -d '\r' < "$list" | head -n $((rows - 8)) || true
  fi
  echo "File list: $list (code page 437, CR LF)"
fi
echo "Labels:    $work/c/FBB/SYSTEM/YAPPLBL.DAT (the previous file: YAPPLBL.OLD)"
echo "Debug log: $(dirname "$binary")/VORLANE.LOG (the run log beside it: VORLANE.RUN)"
echo "Exit code: $code. Run again on the same copy (it now holds the new labels):"
printf '  VORLANE_DRIVE_C=%q VORLANE_DRIVE_D=%q FBB=%q %q DEBUG\n' "$work/c" "$work/d" 'C:\FBB' "$binary"
