# The two set-up commands: `make play` builds and plays the game, `make test` builds and runs the tests.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test test-asan bench deps build-release build-debug

deps:
	@scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target velk

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

play: build-release
	build/release/velk $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target bench_all
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done
