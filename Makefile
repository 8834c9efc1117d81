# The two set-up commands: `make play` builds and plays the game, `make test` builds and runs the tests.
JOBS ?= $(shell nproc)
# Many tests wait on real time rather than work, so a small machine runs at least four at once.
TEST_JOBS ?= $(shell n=$$(nproc); [ $$n -lt 4 ] && n=4; echo $$n)
ARGS ?=

.PHONY: play test test-release test-asan bench deps build-release build-debug install deb check-package fuzz soak
PREFIX ?= /usr/local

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
	ctest --preset debug -j $(TEST_JOBS)

# The tests of the optimised build the players run.
test-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(TEST_JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(TEST_JOBS)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target bench_all
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

# The game's figures beside the floor program's, at 1280x720 and 1920x1080, from one run under Xvfb
# (first frame, first click taken, idle CPU and memory, CPU and memory through ten levels, headless speed).
# BEFORE=path/to/an/earlier/velk measures that build beside this one in the same run.
.PHONY: bench-game
bench-game: build-release
	@cmake --build --preset release -j $(JOBS) --target velk_floor
	@VELK_WITH_X=1 scripts/install-deps
	BEFORE="$(BEFORE)" bench/game-figures.sh build/release/velk build/release/velk_floor

# Installs the game (and velk-config) under PREFIX: bin/, share/velk/, the menu entry, icons, man page.
install: deps
	@cmake --preset release -DVELK_INSTALL_GAMESDIR=bin >/dev/null
	@cmake --build --preset release -j $(JOBS) --target velk_install_parts
	cmake --install build/release --prefix "$(PREFIX)"

# The Debian packages velk_*.deb (the game) and velk-config_*.deb, in build/packages/.
deb: deps
	@VELK_WITH_PKG=1 scripts/install-deps
	@cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr -DVELK_INSTALL_GAMESDIR=games >/dev/null
	@cmake --build --preset release -j $(JOBS) --target velk_install_parts
	cd build/release && cpack -G DEB -B $(CURDIR)/build/packages >/dev/null
	@ls build/packages/*.deb

# Builds the packages, validates them as Debian does and runs the game installed in a scratch root.
check-package: deb
	scripts/check-package build/packages

# Every fuzz program (clang, ASan, UBSan) for FUZZ_SECONDS each, from the seeds in fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@VELK_WITH_FUZZ=1 scripts/install-deps
	@JOBS=$(JOBS) scripts/run-fuzz $(FUZZ_SECONDS)

# The crash tests with many more kills than the test suite's: the store's writer, then the game
# itself playing (each kill checks that the stored game is one it had between two steps).
SOAK_KILLS ?= 2000
SOAK_GAME_KILLS ?= 1000
soak: build-debug
	VELK_STORE_KILLS=$(SOAK_KILLS) build/debug/velk_tests_engine_services --gtest_filter='StoreCrash.*'
	VELK_GAME_KILLS=$(SOAK_GAME_KILLS) build/debug/velk_tests_app --gtest_filter='GameKill.*'

# The browser build (WebAssembly): `make web` builds build/web/ (the page, velk.js, velk.wasm and the
# data package), `make play-web` serves it on 127.0.0.1, `make test-web` plays it in Chromium.
# The libraries are built once from Debian's source packages into ~/.cache/velk-web-sysroot.
WEB_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 6 ] && n=6; echo $$n)
WEB_PORT ?= 8080
.PHONY: web play-web test-web bench-web
web:
	@JOBS=$(WEB_JOBS) scripts/build-web

play-web: web
	@echo "velk: serving build/web; open the address below in a browser (Ctrl+C stops)"
	@node web/serve.js build/web $(WEB_PORT)

test-web: web
	@scripts/test-web

# The browser build's figures (download size, first frame, frames a second, idle CPU) and, with
# WEB_SHOTS=docs/web, its screenshots.
bench-web: web
	@scripts/test-web --prepare
	@NODE_PATH=$${NODE_PATH:-/usr/share/nodejs} cmake --build build/web-work/cmake --target velk_floor >/dev/null
	node bench/web-figures.js build/web --floor build/web-work/cmake $(if $(WEB_SHOTS),--shots $(WEB_SHOTS))
