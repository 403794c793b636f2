#!/bin/sh
# Starts the program on a fresh copy of the demo in examples/, so that trying
# it out never changes the repository's own files.
#   tools/run_demo.sh PROGRAM FOLDER
# FOLDER is emptied and filled with a copy of examples/ first.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM FOLDER" >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
demo=$2
rm -rf -- "$demo"
mkdir -p -- "$demo"
cp -R -- "$here/examples/." "$demo/"
rm -f -- "$demo/VURNZEM.INI"
cd -- "$demo"
exec "$program"
