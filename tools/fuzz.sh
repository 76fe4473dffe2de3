#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (make fuzz) for SECONDS each,
# one after the other, and every one of them even when an earlier one found
# something; then names what each did and fails when any found anything.
#
#   tools/fuzz.sh BUILD_DIR SECONDS
#
# A fuzzer starts from what earlier runs found (BUILD_DIR/corpus/NAME) and
# from the committed seeds: fuzz/seeds/NAME (config_fuzz/sample is the
# sample installation's VORLANE.CFG, the bytes FF 00, then its INIT.SRV;
# the others are a few paths and patterns typed by hand) and, for the
# archive and GIF fuzzers, the real archives and pictures of the tests.
# fuzz/NAME.dict, where there is one, lends a fuzzer the signatures of its
# formats. Its whole output goes to BUILD_DIR/NAME.log, an input that failed
# to BUILD_DIR/NAME-crash-... (or -timeout-, -oom-). Each fuzzer gets a
# TMPDIR of its own, removed after it, so nothing is left behind even when
# it stopped on a finding. Every path is absolute: a fuzzer may change its
# working directory (path_fuzz does).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:?seconds per fuzzer}

results=()
failed=0
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  mkdir -p "$build/corpus/$name"
  inputs=("$build/corpus/$name")
  [ -d "fuzz/seeds/$name" ] && inputs+=("$root/fuzz/seeds/$name")
  case $name in archive_fuzz | gif_fuzz | zip_directory_fuzz | library_archive_fuzz) inputs+=("$root/tests/describe/fixtures") ;; esac
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$build/$name-")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  log=$build/$name.log
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorlane-$name-XXXXXX")

  echo "fuzz: $name for $seconds s (log: $log)"
  TMPDIR=$scratch UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$name" "${options[@]}" "${inputs[@]}" >"$log" 2>&1
  status=$?
  rm -rf "$scratch"

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  summary=$(printf '%-16s %10s runs %8s runs/s' "$name" "${runs:-?}" "${rate:-?}")
  if [ "$status" -eq 0 ]; then
    results+=("$summary  nothing found")
  else
    failed=1
    input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    results+=("$summary  FOUND (exit $status): ${input:-no input written}")
    # What it found, as libFuzzer and the sanitizers reported it.
    grep -E '^(==[0-9]+==|SUMMARY|    #[0-9])' "$log" | head -n 40 | sed "s/^/  $name: /"
  fi
done

echo "fuzz: $seconds s each"
printf '  %s\n' "${results[@]}"
exit $failed
