#!/bin/sh
# Installs what the benchmark's comparisons need when it is missing: Debian's
# python3 (the driver and the pandas peer run on /usr/bin/python3),
# python3-pandas, gawk and mawk (the awk peers) and libbenchmark-dev (the
# micro benchmarks). As root, or through sudo where there is one; otherwise
# it says what is missing and the benchmark leaves those rows out.
missing=""
[ -x /usr/bin/python3 ] || missing="$missing python3"
/usr/bin/python3 -c 'import pandas' >/dev/null 2>&1 || missing="$missing python3-pandas"
command -v gawk >/dev/null 2>&1 || missing="$missing gawk"
command -v mawk >/dev/null 2>&1 || missing="$missing mawk"
[ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
else
  echo "bench: not installed (no root):$missing; their rows are left out" >&2
  exit 0
fi
echo "bench: installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -q >/dev/null
# shellcheck disable=SC2086
$run apt-get install -y -q $missing >/dev/null ||
  echo "bench: could not install$missing; their rows are left out" >&2
exit 0
