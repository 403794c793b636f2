#!/bin/sh
# The command of a cluster engine's streaming job (a Hadoop streaming mapper,
# a Spark pipe()): checks the records of one input split, read on standard
# input, and writes the report of `vurnzem verify --json` on one line of
# standard output, for tools/verify_merge.py to merge with the others.
#
#   verify_split.sh [--program PATH] DEFINITION.DFN
#   verify_split.sh [--program PATH] --lib LIBRARY.LIB --defn NAME
#
# Ends with 0 when the split was checked, whether its records pass or not (an
# engine takes any other status for a failed task and runs it again), and
# with 2 when it could not be checked: the definition cannot be read, or the
# input not read to its end. docs/cluster.md tells the limits: the record
# numbers count from the split's start, and the file is "-".
set -u
program=vurnzem
if [ "${1-}" = --program ]; then
    [ $# -ge 2 ] || { echo "verify_split: --program needs a path" >&2; exit 2; }
    program=$2
    shift 2
fi
[ $# -ge 1 ] || { sed -n '/^#   verify_split/p' "$0" | sed 's/^# *//' >&2; exit 2; }
report=$(mktemp) || exit 2
trap 'rm -f "$report"' EXIT
"$program" verify --json --quiet "$@" - >"$report"
status=$?
# The document's line ends stand between its parts only (a line end in a
# text is written as \n): without them it is one line.
if [ -s "$report" ]; then
    tr -d '\n' <"$report" || exit 2
    echo
fi
[ $status -le 1 ] || exit 2
exit 0
