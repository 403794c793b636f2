# The two commands: `make run` builds the program and starts it on a fresh
# copy of the demo in examples/; `make test` builds everything and runs every test, then the same
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: all build run test unit-test asan-test clean

all: build

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The demo runs on a copy made afresh in the build folder each time.
run: build
	sh tools/run_demo.sh $(BUILD)/vurnzem $(BUILD)/demo

unit-test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan-test:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVURNZEM_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test: unit-test asan-test

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Further targets (benchmarks, fuzzing, installing), one file each.
-include mk/*.mk
