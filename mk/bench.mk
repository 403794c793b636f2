# The benchmark (docs/performance.md). `make bench` installs what the
# comparisons need when it is missing (bench/install_deps.sh), builds the
# program and the benchmark's programs in release mode in BENCH_BUILD, makes
# the data there (never in the source tree) and prints one table: each
# command against `wc -l` and its peers, memory, cost growth, the micro
# benchmarks and the screens. Every run is checked against the faults the
# generator made; a slow machine never fails it, a wrong answer does.
#
#   make bench                           1 GB, plus 100 MB and 4 GB for the scaling rows
#   make bench BENCH_LARGE=              without the 4 GB file (it needs disk and a few minutes)
#   make bench BENCH_SIZE=200M BENCH_RUNS=3 BENCH_PEERS=none
#   make bench-profile                   where the time of verify, export and extract goes (perf)
BENCH_BUILD ?= build-bench
BENCH_DATA ?= $(BENCH_BUILD)/bench-data
BENCH_SIZE ?= 1G
BENCH_SMALL ?= 100M
BENCH_LARGE ?= 4G
BENCH_RUNS ?= 5
BENCH_SCALE_RUNS ?= 3
BENCH_PEER_RUNS ?= 1
BENCH_PEERS ?= auto
BENCH_MICRO_MIN_TIME ?= 0.2
BENCH_ARGS ?=
BENCH_PYTHON ?= $(shell test -x /usr/bin/python3 && echo /usr/bin/python3 || echo python3)

.PHONY: bench bench-deps bench-build bench-profile

bench-deps:
	sh bench/install_deps.sh

bench-build: bench-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_programs

bench: bench-build
	$(BENCH_PYTHON) bench/run_bench.py --build $(BENCH_BUILD) --data $(BENCH_DATA) \
	  --size $(BENCH_SIZE) --small $(BENCH_SMALL) --large "$(BENCH_LARGE)" --runs $(BENCH_RUNS) \
	  --scale-runs $(BENCH_SCALE_RUNS) --peer-runs $(BENCH_PEER_RUNS) --peers $(BENCH_PEERS) \
	  --micro-min-time $(BENCH_MICRO_MIN_TIME) $(BENCH_ARGS)

# perf over one thread of verify, export and extract on the main size (made
# by `make bench`, or here): the report of each is in BENCH_DATA/profile-*.txt.
bench-profile: bench-build
	$(BENCH_PYTHON) bench/run_bench.py --profile --build $(BENCH_BUILD) --data $(BENCH_DATA) --size $(BENCH_SIZE)
