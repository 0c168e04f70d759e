# The two set-up commands: `make run` and `make test`. Both install missing build packages first.
.PHONY: deps build run test bench fuzz valgrind clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

run: build
	./build/release/src/app/tarnivel

# Every test in the debug build, again under ASan and UBSan, then a minute of fuzzing.
test: deps
	cmake --workflow --preset test
	cmake --workflow --preset test-asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

bench: deps
	cmake --preset release
	cmake --build --preset release --target booleval_bench
	./build/release/bench/booleval_bench

# The evaluator's libFuzzer target (clang), for FUZZ_SECONDS seconds: `make fuzz FUZZ_SECONDS=3600`.
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	scripts/run-fuzz $(FUZZ_SECONDS)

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
