# Fuzzing (docs/reliability.md). `make fuzz` runs each libFuzzer target for
# FUZZ_TIME seconds; `make fuzz-ci` installs clang when it is missing and
# runs each for FUZZ_CI_TIME seconds under AddressSanitizer and
# UndefinedBehaviorSanitizer, failing when one finds a fault. Both build in
# FUZZ_BUILD with clang; FUZZ_FLAGS go to libFuzzer. The kept crash inputs
# are replayed by `make test` (the ctest label fuzz-regression) with any
# compiler.
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 180
FUZZ_CI_TIME ?= 60
FUZZ_TARGETS ?= library_format defn_format record_engine mapping configure

.PHONY: fuzz fuzz-ci fuzz-build fuzz-tools fuzz-replay

fuzz-tools:
	sh fuzz/install_clang.sh

fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVURNZEM_SANITIZE=ON -DVURNZEM_FUZZ=ON -DVURNZEM_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_make_seeds \
	  $(addprefix fuzz_,$(FUZZ_TARGETS)) $(addprefix replay_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	FUZZ_FLAGS="$(FUZZ_FLAGS)" sh fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_TARGETS)

fuzz-ci: fuzz-tools
	$(MAKE) --no-print-directory fuzz-build
	FUZZ_FLAGS="$(FUZZ_FLAGS)" sh fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_CI_TIME) $(FUZZ_TARGETS)

# The kept inputs and the seeds once through the fuzz build's targets.
fuzz-replay: fuzz-build
	cd $(FUZZ_BUILD)/fuzz && ctest --output-on-failure -L fuzz-regression
