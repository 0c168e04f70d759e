# The two set-up commands: `make run` and `make test`. Both install missing build packages first.
.PHONY: deps build run test bench clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset release
	cmake --build --preset release

run: build
	@echo "The window program is not built yet; the evaluator library and its tests are."

test: deps
	cmake --workflow --preset test

bench: deps
	cmake --preset release
	cmake --build --preset release --target booleval_bench
	./build/release/bench/booleval_bench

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
