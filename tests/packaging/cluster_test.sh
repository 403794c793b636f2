#!/usr/bin/env bash
# The many-files recipe of docs/cluster.md on this machine: GNU parallel runs
# one `vurnzem verify --json` a file on every core (and once through its ssh
# mode with --sshlogin ":", this machine), tools/verify_merge.py merges the
# reports, and the merged report and its exit status are those of a single
# `vurnzem verify` run over all the files: the same counts, the same faulty
# records of each file, the same status, as JSON and as text.
#   cluster_test.sh PROGRAM SOURCE_DIR
# Exit 77 (skipped) when GNU parallel or python3 is not installed.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
for tool in parallel python3; do
    command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
many=$source_dir/tools/verify_many.sh
merge=$source_dir/tools/verify_merge.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The dataset: the demo's survey, its good records alone, a long file, a
# file with an unknown label and one without its last line end; and the
# definition both as the demo library and as a .DFN file.
cp "$source_dir/examples/DEMO.LIB" "$source_dir/examples/SURVEY.ZEM" "$source_dir/examples/WX.ZEM" .
"$program" export --lib DEMO.LIB --defn SURVEY --verify-formats -q -o CLEAN.ZEM SURVEY.ZEM >/dev/null
mkdir -p data/a data/b
cp SURVEY.ZEM data/a/S1.ZEM
cp CLEAN.ZEM data/a/C1.ZEM
cp CLEAN.ZEM data/b/C2.zem
for _ in $(seq 300); do cat SURVEY.ZEM; done >data/b/LONG.ZEM
{ head -3 SURVEY.ZEM; printf 'XYZW not a record type\r\n'; } >data/b/LABEL.ZEM
{ head -4 CLEAN.ZEM; printf 'LINE     3 512545.67 6123456.78   44.3'; } >data/b/NOEND.ZEM
printf '' >data/b/EMPTY.ZEM
files=(data/a/S1.ZEM data/a/C1.ZEM data/b/C2.zem data/b/LONG.ZEM data/b/LABEL.ZEM data/b/NOEND.ZEM data/b/EMPTY.ZEM)

same_json() { # MERGED SINGLE: the same document, fault for fault
    python3 - "$1" "$2" <<'PY'
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
if a != b:
    for k in sorted(set(a) | set(b)):
        if a.get(k) != b.get(k):
            print(f"  {k}: merged {json.dumps(a.get(k))[:400]}\n  {k}: single {json.dumps(b.get(k))[:400]}")
    sys.exit(1)
PY
}

# One case: the recipe and a single run over the same files, compared.
check() { # NAME WANTED_STATUS VERIFY_ARGS... -- FILES...
    local name=$1 wanted=$2
    shift 2
    local args=()
    while [ "$1" != -- ]; do args+=("$1"); shift; done
    shift
    bash "$many" --program "$program" "${args[@]}" "$@" >"$work/$name.merged.json" 2>"$work/$name.merged.err"
    local merged=$?
    "$program" verify --json -q "${args[@]}" "$@" >"$work/$name.single.json" 2>/dev/null
    local single=$?
    [ $merged -eq $single ] || fail "$name: the recipe ends with $merged, a single run with $single"
    [ $single -eq "$wanted" ] || fail "$name: a single run ends with $single, not $wanted"
    same_json "$work/$name.merged.json" "$work/$name.single.json" ||
        { fail "$name: the merged report is not the single run's"; cat "$work/$name.merged.err"; }
}

check faulty 1 --lib DEMO.LIB --defn SURVEY -- "${files[@]}"
# The faulty records of each file, as the dataset was made.
python3 - "$work/faulty.merged.json" <<'PY' || fail "faulty: the counts of the files"
import json, sys
s = json.load(open(sys.argv[1]))["summary"]
by = {f["file"]: f["faulty_records"] for f in s["files"]}
want = {"data/a/S1.ZEM": 3, "data/a/C1.ZEM": 0, "data/b/C2.zem": 0, "data/b/LONG.ZEM": 900,
        "data/b/LABEL.ZEM": 1, "data/b/NOEND.ZEM": 1, "data/b/EMPTY.ZEM": 0}
assert by == want, by
assert s["records"] == 13 + 10 + 10 + 3900 + 4 + 5 + 0, s["records"]
PY
check clean 0 --lib DEMO.LIB --defn SURVEY -- data/a/C1.ZEM data/b/C2.zem data/b/EMPTY.ZEM
check unreadable 2 --lib DEMO.LIB --defn SURVEY -- data/a/S1.ZEM data/a/GONE.ZEM data/b/C2.zem
check listing-cut 1 --lib DEMO.LIB --defn SURVEY --max-errors 2 -- data/a/S1.ZEM data/a/C1.ZEM

# The same through parallel's ssh mode on this machine (":"), the names from
# standard input, the definition as a .DFN file, the report as text.
printf '%s\n' "${files[@]}" | bash "$many" --program "$program" -S : --text CLEAN.DFN >"$work/ssh.txt" 2>/dev/null
merged=$?
"$program" verify -q CLEAN.DFN "${files[@]}" >"$work/single.txt" 2>/dev/null
single=$?
[ $merged -eq $single ] && [ $single -eq 1 ] || fail "ssh mode: the recipe ends with $merged, a single run with $single"
cmp -s "$work/ssh.txt" "$work/single.txt" || fail "ssh mode: the merged text is not the single run's:
$(diff "$work/ssh.txt" "$work/single.txt" | head -20)"

# A streaming job, as a cluster engine runs it: the lines of the files cut
# into splits, each split on the standard input of tools/verify_split.sh, the
# one-line reports merged. Record numbers then count within each split, but
# the counts are those of one run over the files (whose last lines all end).
streamed=(data/a/S1.ZEM data/a/C1.ZEM data/b/LONG.ZEM data/b/LABEL.ZEM)
mkdir "$work/splits"
cat "${streamed[@]}" | split -l 700 - "$work/splits/part-"
for part in "$work"/splits/part-*; do
    line=$(sh "$source_dir/tools/verify_split.sh" --program "$program" --lib DEMO.LIB --defn SURVEY <"$part") ||
        fail "streaming: the mapper failed on $(basename "$part")"
    # A streaming engine may write its key separator after the line: the
    # merge passes over it.
    printf '%s\t\n' "$line"
done >"$work/streamed.json"
[ "$(grep -c . "$work/streamed.json")" -eq "$(ls "$work/splits" | wc -l)" ] || fail "streaming: not one line a split"
python3 "$merge" "$work/streamed.json" >"$work/streamed.merged.json"
merged=$?
"$program" verify --json -q --lib DEMO.LIB --defn SURVEY "${streamed[@]}" >"$work/streamed.single.json"
single=$?
[ $merged -eq $single ] || fail "streaming: the merge ends with $merged, a single run with $single"
python3 - "$work/streamed.merged.json" "$work/streamed.single.json" <<'PY' || fail "streaming: the counts differ"
import json, sys
m, s = (json.load(open(p))["summary"] for p in sys.argv[1:3])
for k in ("records", "faulty_records", "record_types", "reasons", "bad_fields", "listed"):
    assert m[k] == s[k], (k, m[k], s[k])
assert {f["file"] for f in m["files"]} == {"-"}, m["files"]
PY

# The merge on its own: reports in any order, put in the order of --files;
# a run that left no report, and a report cut short, make status 2.
for f in "${files[@]}"; do "$program" verify --json -q --lib DEMO.LIB --defn SURVEY "$f" >"$work/one.$(basename "$f").json"; done
printf '%s\n' "${files[@]}" >"$work/list"
ls "$work"/one.*.json | sort -r | xargs cat >"$work/reversed.json"
python3 "$merge" --files "$work/list" "$work/reversed.json" >"$work/reordered.json"
[ $? -eq 1 ] || fail "merge: status of the reordered reports"
same_json "$work/reordered.json" "$work/faulty.single.json" || fail "merge: --files does not put the reports in order"
printf '%s\n' data/a/NOREPORT.ZEM >>"$work/list"
python3 "$merge" --files "$work/list" "$work/reversed.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "merge: a file without a report does not end with 2"
head -c 300 "$work/one.S1.ZEM.json" >"$work/cut.json"
python3 "$merge" "$work/one.C1.ZEM.json" "$work/cut.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "merge: a report cut short does not end with 2"
"$program" export --lib DEMO.LIB --defn WX -q -o WX2.ZEM WX.ZEM >/dev/null
"$program" verify --json -q WX2.DFN WX.ZEM >"$work/wx.json"
python3 "$merge" "$work/one.C1.ZEM.json" "$work/wx.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "merge: reports of two definitions do not end with 2"

if [ $failures -gt 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
echo "the merged reports are those of one run, in every case"
