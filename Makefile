# The set-up commands: `make run`, `make check` and `make test`. Each installs missing build
# packages first.
.PHONY: deps build run check test format-check format bench fuzz valgrind clean

# CTest runs as many tests at once as there are cores (the test presets leave this open).
NPROC := $(shell nproc)
export CTEST_PARALLEL_LEVEL ?= $(NPROC)

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

# Builds the window program and what it links, nothing else, and opens the window.
run: deps
	cmake --preset release
	cmake --build --preset release --target tarnivel
	./build/release/src/app/tarnivel

# The inner loop: the debug build (warnings as errors) and every test but the slow ones, the
# formatting check included; no sanitizers, no fuzzing.
check: deps
	cmake --workflow --preset check

# Everything before a merge: every test in the debug build (g++), the slow ones included; the tests
# again under ASan and UBSan (clang), but for the slow, packaging and formatting ones; then half a
# minute of fuzzing, spread over the cores (on two, two processes for 15 s). `make fuzz` fuzzes longer.
test: deps
	cmake --workflow --preset test
	cmake --workflow --preset test-asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$$(((30 + $(NPROC) - 1) / $(NPROC))) FUZZ_WORKERS=$(NPROC)

# Whether every C++ source is formatted as .clang-format says (changes nothing); `make format`
# formats them.
format-check: deps
	scripts/check-format

format: deps
	scripts/check-format --fix

bench: deps
	cmake --preset release
	cmake --build --preset release --target booleval_bench
	./build/release/bench/booleval_bench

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
