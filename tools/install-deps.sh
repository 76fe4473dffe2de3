#!/usr/bin/env bash
# Installs the Debian packages that Vorlane's build, tests, benchmarks or
# fuzzers need and that this machine lacks. Every package the project uses is
# listed here and nowhere else.
#
#   tools/install-deps.sh [GROUP...]    (default: build)
#
#   build     the program (make build): zlib, and libarchive with the liblzma
#             and libbz2 it is linked with
#   window    the window display's SDL2, which the build uses when it is there
#             and goes without otherwise (make build tries it and carries on)
#   test      the tests (make test), with the X server and tools the window's
#             tests use, the packers the description tests make archives with, and
#             the Linux FBB (fbb) whose fbbgetconf reads fbb.conf beside ours
#   bench     the benchmarks (make bench)
#   clang     a build with clang++ (CI builds the whole tree with it too)
#   sanitize  the tests under ASan and UBSan, built by clang++ (make test-sanitize)
#   fuzz      the libFuzzer targets, built by clang++ (make fuzz)
#   lint      clang-tidy (make lint)
#   format    clang-format and the list of tracked files (make format, make format-check)
#
# Each package is checked with dpkg -s (installed, not merely known). The missing ones are named on one line
# and installed with apt-get: directly as root, through sudo otherwise. Where
# neither is possible the exact command is printed and the script fails.
set -euo pipefail

packages_for() {
  case "$1" in
    build) echo "cmake make g++ zlib1g-dev libarchive-dev liblzma-dev libbz2-dev" ;;
    window) echo "libsdl2-dev" ;;
    test) echo "pkg-config fbb libgtest-dev libgmock-dev libvterm-dev tmux libpng-dev libx11-dev libsdl2-dev xvfb xdotool zip p7zip-full xz-utils bzip2 chromium python3-jsonschema python3-feedparser" ;;
    bench) echo "libbenchmark-dev libarchive-dev p7zip-full" ;;
    clang) echo "clang" ;;
    sanitize) echo "clang libclang-rt-14-dev" ;;
    fuzz) echo "clang libclang-rt-14-dev" ;;
    lint) echo "clang-tidy" ;;
    format) echo "clang-format git" ;;
    *)
      echo "install-deps: unknown group '$1' (build, window, test, bench, clang, sanitize, fuzz, lint or format)" >&2
      exit 2
      ;;
  esac
}

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

wanted=()
for group in "${groups[@]}"; do
  for package in $(packages_for "$group"); do wanted+=("$package"); done
done

missing=()
for package in "${wanted[@]}"; do
  case " ${missing[*]-} " in *" $package "*) continue ;; esac
  # A removed package may leave its configuration behind; dpkg -s still
  # knows it then, so only the status "installed" counts.
  dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed$' || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

command="apt-get install -y ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: these Debian packages are missing and there is no apt-get: ${missing[*]}" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
  run=(sudo)
else
  echo "install-deps: missing ${missing[*]}; as root, run:" >&2
  echo "    $command" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "${run[@]}" apt-get update -qq >"$log" 2>&1 ||
   ! "${run[@]}" apt-get install -y -qq "${missing[@]}" >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "install-deps: the installation failed; run it by hand:" >&2
  echo "    ${run[*]:+${run[*]} }$command" >&2
  exit 1
fi
