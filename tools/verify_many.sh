#!/usr/bin/env bash
# Checks many data files on every core, of this machine or of several hosts,
# with GNU parallel: one `vurnzem verify --json` run a file, the reports merged
# into one (tools/verify_merge.py) with one exit status, as one run over all
# the files would give. docs/cluster.md tells the whole recipe.
#
#   verify_many.sh [OPTIONS] DEFINITION.DFN [DATA...]
#   verify_many.sh [OPTIONS] --lib LIBRARY.LIB --defn NAME [DATA...]
#
# Without DATA, the names of the data files are read from standard input, one
# a line (find ... | verify_many.sh DEFN.DFN).
#
# Options (before the definition):
#   -S, --sshlogin LOGINS  the hosts, as parallel's --sshlogin takes them
#                          ("8/alpha,beta", ":" for this machine); vurnzem must
#                          be installed on each
#   --sshloginfile FILE    the hosts, one a line
#   --transfer             send each data file and the definition to the host
#                          that checks it, and remove them after; without it,
#                          every host must see the files under the same names
#                          (a shared file system)
#   -j, --jobs N           runs at once on each host (parallel's --jobs; the
#                          default, 100%, is one a core)
#   --program PATH         the vurnzem to run (default: vurnzem on the PATH)
#   --text                 the merged report as text, not JSON
#   -o, --output FILE      write the merged report to FILE
#   --max-errors N         passed on to each run
# Exit status: 0 when every record passes, 1 when any fails, 2 for bad usage,
# files that cannot be read and runs that leave no report.
set -u

here=$(cd "$(dirname "$0")" && pwd)
merge=$here/verify_merge.py
program=vurnzem
jobs=100%
text=''
output=''
transfer=''
ssh=()
# The usage, from the lines above: on standard error and status 2, or with
# --help on standard output and status 0.
usage() {
    local status=${1:-2}
    local text
    text=$(sed -n '/^#   verify_many/,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//')
    if [ "$status" -eq 0 ]; then echo "$text"; else echo "$text" >&2; fi
    exit "$status"
}

while [ $# -gt 0 ]; do
    case $1 in
    -S | --sshlogin) [ $# -ge 2 ] || usage; ssh+=(--sshlogin "$2"); shift 2 ;;
    --sshloginfile) [ $# -ge 2 ] || usage; ssh+=(--sshloginfile "$2"); shift 2 ;;
    --transfer) transfer=1; shift ;;
    -j | --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --program) [ $# -ge 2 ] || usage; program=$2; shift 2 ;;
    --text) text=--text; shift ;;
    -o | --output) [ $# -ge 2 ] || usage; output=$2; shift 2 ;;
    -h | --help) usage 0 ;;
    *) break ;;
    esac
done

# The definition, as vurnzem verify names it, and its options.
verify=()
lib='' defn='' definition=''
while [ $# -gt 0 ]; do
    case $1 in
    --lib) [ $# -ge 2 ] || usage; lib=$2; verify+=(--lib "$2"); shift 2 ;;
    --defn) [ $# -ge 2 ] || usage; defn=$2; verify+=(--defn "$2"); shift 2 ;;
    --max-errors) [ $# -ge 2 ] || usage; verify+=(--max-errors "$2"); shift 2 ;;
    --) shift; break ;;
    -*) echo "verify_many: unknown option $1" >&2; usage ;;
    *)
        if [ -z "$lib" ] && [ -z "$definition" ]; then
            definition=$1
            verify+=("$1")
            shift
        else
            break
        fi
        ;;
    esac
done
if { [ -n "$lib" ] && [ -z "$defn" ]; } || { [ -z "$lib" ] && [ -n "$defn" ]; } ||
    { [ -z "$lib" ] && [ -z "$definition" ]; }; then
    echo "verify_many: name a DEFINITION.DFN, or --lib LIBRARY.LIB with --defn NAME" >&2
    usage
fi
command -v parallel >/dev/null 2>&1 || { echo "verify_many: GNU parallel is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
    printf '%s\n' "$@" >"$work/files"
else
    grep -v '^$' >"$work/files"
fi
[ -s "$work/files" ] || { echo "verify_many: no data files" >&2; exit 2; }

# parallel already runs one check a core: a vurnzem that checks with threads
# of its own is held to one.
if "$program" verify --help 2>/dev/null | grep -q -- '--jobs'; then
    verify+=(--jobs 1)
fi

# Sending the files: each data file to the host that checks it and the
# definition (its file, or the library) once to each host, under the same
# names in the login folder there; all removed after.
send=()
if [ -n "$transfer" ]; then
    send=(--transferfile {} --cleanup)
    if [ -n "$lib" ]; then send+=(--basefile "$lib"); else send+=(--basefile "$definition"); fi
fi

parallel --will-cite --quote --keep-order --jobs "$jobs" --joblog "$work/joblog" \
    "${ssh[@]}" "${send[@]}" \
    "$program" verify --json --quiet "${verify[@]}" {} \
    :::: "$work/files" >"$work/reports"

args=(--files "$work/files" --joblog "$work/joblog")
[ -n "$text" ] && args+=("$text")
[ -n "$output" ] && args+=(-o "$output")
python3 "$merge" "${args[@]}" "$work/reports"
