# The set-up commands: `make run`, `make check` and `make test`. Each installs missing build
# packages first.
.PHONY: deps build run workbench check test format-check format bench fuzz valgrind clean

# CTest runs as many tests at once as there are cores. The test presets run two at a time (a bare
# `ctest --preset dev`), and a preset's number wins over CTEST_PARALLEL_LEVEL, so the targets below
# give it on the command line: `make check CTEST_PARALLEL_LEVEL=8`.
NPROC := $(shell nproc)
CTEST_PARALLEL_LEVEL ?= $(NPROC)

# A workflow run step by step, for the test count above: configure and build the preset $(1), then
# run the test preset $(2).
workflow = cmake --preset $(1) && cmake --build --preset $(1) && ctest --preset $(2) -j $(CTEST_PARALLEL_LEVEL)

deps:
	@scripts/install-deps

# The release build of what ships: the two programs and their libraries, no tests or benchmarks.
build: deps
	cmake --preset release
	cmake --build --preset release

# Builds the window program and what it links, nothing else, and opens the window.
run: deps
	cmake --preset release
	cmake --build --preset release --target tarnivel
	./build/release/src/app/tarnivel

# Builds the workbench and what it links, nothing else, and opens it.
workbench: deps
	cmake --preset release
	cmake --build --preset release --target tarnivel-workbench
	./build/release/src/app/tarnivel-workbench

# The inner loop: the debug build (warnings as errors) and every test but the slow ones, the
# formatting check included; no sanitizers, no fuzzing.
check: deps
	$(call workflow,dev,check)

# Everything before a merge: every test in the debug build (g++), the slow ones included; the tests
# again under ASan and UBSan (clang), but for the slow, packaging and formatting ones; then half a
# minute of fuzzing, spread over the cores (on two, two processes for 15 s). `make fuzz` fuzzes longer.
test: deps
	$(call workflow,dev,dev)
	$(call workflow,asan,asan)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$$(((30 + $(NPROC) - 1) / $(NPROC))) FUZZ_WORKERS=$(NPROC)

# Whether every C++ source is formatted as .clang-format says (changes nothing); `make format`
# formats them.
format-check: deps
	scripts/check-format

format: deps
	scripts/check-format --fix

# Every benchmark (booleval_bench, the release build with benchmarks in build/bench), or those whose
# names match BENCH_FILTER, a regular expression: `make bench BENCH_FILTER='Window|Widget'`.
# Without a filter it then runs minimise_sweep, the sweep of minimal forms over generated functions
# (tarnivel-cli as a user runs it); ESPRESSO=PATH adds that program's results for comparison, and
# SWEEP_ARGS more options (`SWEEP_ARGS='--large --before OLD-CLI'`).
BENCH_FILTER ?=
ESPRESSO ?=
SWEEP_ARGS ?=
bench: deps
	cmake --preset bench
	cmake --build --preset bench
	./build/bench/bench/booleval_bench $(if $(BENCH_FILTER),--benchmark_filter='$(BENCH_FILTER)')
	$(if $(BENCH_FILTER),,./build/bench/bench/minimise_sweep --cli build/bench/src/cli/tarnivel-cli $(if $(ESPRESSO),--espresso $(ESPRESSO)) $(SWEEP_ARGS))

# The evaluator's libFuzzer target (clang), for FUZZ_SECONDS seconds in FUZZ_WORKERS processes:
# `make fuzz FUZZ_SECONDS=3600 FUZZ_WORKERS=2`.
FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= 1
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/run-fuzz $(FUZZ_SECONDS) booleval $(FUZZ_WORKERS)

# The evaluator's tests under valgrind memcheck.
valgrind: deps
	scripts/valgrind-booleval

clean:
	rm -rf build

# Installs the release build under PREFIX: `make install PREFIX=$HOME/.local` (DESTDIR is honoured).
PREFIX ?= /usr/local
.PHONY: install package
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The Debian package: build/release/tarnivel_<version>_<architecture>.deb.
package: build
	cd build/release && cpack -G DEB
