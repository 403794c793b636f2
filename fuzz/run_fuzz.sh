#!/bin/sh
# Runs the libFuzzer targets of a build folder configured with VURNZEM_FUZZ:
#   sh fuzz/run_fuzz.sh BUILD SECONDS [TARGET...]
# each for SECONDS on its corpus (BUILD/fuzz/corpus/TARGET, kept from run to
# run), the seeds made afresh (BUILD/fuzz/seeds/TARGET), its dictionary
# (fuzz/dict/TARGET.dict) and its kept crash inputs (fuzz/regressions/TARGET).
# FUZZ_JOBS targets run at once (by default half the processors, at most 5);
# FUZZ_FLAGS are passed on to libFuzzer (such as -use_value_profile=1).
# An input that breaks a property, crashes, leaks, runs out of time or of
# memory is saved in BUILD/fuzz/crashes/TARGET/; the run then says where to
# copy it and ends with status 1.
set -u
if [ $# -lt 2 ]; then
  echo "usage: sh fuzz/run_fuzz.sh BUILD SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
shift 2
targets=${*:-library_format defn_format record_engine mapping configure}
src=$(cd "$(dirname "$0")/.." && pwd)
out=$build/fuzz

cpus=$(nproc 2>/dev/null || echo 2)
jobs=${FUZZ_JOBS:-$((cpus / 2))}
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 5 ] || jobs=5

"$out/fuzz_make_seeds" "$src" "$out/seeds" "$src/../shared/data" || exit 2

run_one() {
  t=$1
  mkdir -p "$out/corpus/$t" "$out/crashes/$t" "$out/logs"
  # What an earlier run found stays, out of the way of this run's count.
  for f in "$out/crashes/$t"/*; do
    [ -f "$f" ] || continue
    mkdir -p "$out/crashes/$t/earlier"
    mv "$f" "$out/crashes/$t/earlier/"
  done
  kept=
  [ -d "$src/fuzz/regressions/$t" ] && kept=$src/fuzz/regressions/$t
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$out/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 ${FUZZ_FLAGS:-} \
    -dict="$src/fuzz/dict/$t.dict" -artifact_prefix="$out/crashes/$t/" \
    "$out/corpus/$t" "$out/seeds/$t" $kept >"$out/logs/$t.log" 2>&1
  echo $? >"$out/logs/$t.status"
}

running=0
for t in $targets; do
  if [ ! -x "$out/fuzz_$t" ]; then
    echo "fuzz: no target $t in $build (configure it with -DVURNZEM_FUZZ=ON)" >&2
    exit 2
  fi
  echo "fuzz: $t for ${seconds}s"
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

status=0
for t in $targets; do
  log=$out/logs/$t.log
  rc=$(cat "$out/logs/$t.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1)
  corpus=$(ls "$out/corpus/$t" | wc -l)
  found=$(find "$out/crashes/$t" -maxdepth 1 -type f | head -1)
  if [ "$rc" = 0 ] && [ -z "$found" ]; then
    echo "fuzz: $t: ${runs:-?} inputs, ${cov:-cov: ?}, ${ft:-ft: ?}, corpus $corpus: every property held"
    continue
  fi
  status=1
  echo "fuzz: $t FOUND A FAULT (status $rc); the report is in $log:"
  grep -E -A4 'PROPERTY BROKEN|ERROR: |runtime error|SUMMARY' "$log" | head -24 | sed 's/^/    /'
  for f in $(find "$out/crashes/$t" -maxdepth 1 -type f); do
    echo "  the input: $f"
    echo "  run it again:  $out/fuzz_$t $f"
    echo "  keep it as a regression (named for what it shows):"
    echo "    cp $f $src/fuzz/regressions/$t/NAME"
  done
done
exit $status
