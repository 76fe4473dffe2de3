# Vorlane: `make demo` runs the main job on the sample installation,
# `make test` installs what the tests need (tools/install-deps.sh), then
# builds and runs every test. The developer's targets (test, test-sanitize,
# fuzz) treat compiler warnings as errors; a plain CMake build does not.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build test test-sanitize demo bench install fuzz lint format format-check clean

all: build

# The program alone: needs nothing but CMake, a C++20 compiler, zlib and libarchive; the
# window display's SDL2 is installed where it can be, and left out otherwise.
# It is built as `make test` builds it (warnings as errors), so that either
# reuses what the other built; a compiler that warns where this one does not
# gets the program all the same, built again without -Werror.
build:
	@bash tools/install-deps.sh build
	@bash tools/install-deps.sh window || echo "install-deps: building without the window display (no SDL2)"
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=AUTO -DVORLANE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS) --target vorlane || { \
	  echo "make: the compiler warned: building the program without -Werror"; \
	  $(CMAKE_CONFIGURE) -DVORLANE_TESTS=AUTO -DVORLANE_WERROR=OFF && cmake --build $(BUILD) -j $(JOBS) --target vorlane; }

test:
	@bash tools/install-deps.sh build test
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=ON -DVORLANE_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test once more, with the whole tree built by clang++ under
# AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails the
# test that made it). SANITIZE_CMAKE_FLAGS adds to its configuration: CI
# gives -DVORLANE_BENCH=ON, so that this one clang++ build compiles the
# benchmarks too.
SANITIZE_CMAKE_FLAGS ?=

test-sanitize:
	@bash tools/install-deps.sh build test sanitize
	CXX=clang++ cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_TESTS=ON \
	  -DVORLANE_SANITIZE=ON -DVORLANE_WERROR=ON $(SANITIZE_CMAKE_FLAGS)
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The program (stripped), its manual page, and the README, notes and
# examples in share/doc/vorlane, into $(PREFIX) (and $(DESTDIR) when set).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

demo: build
	bash tools/demo.sh $(BUILD)/vorlane

bench:
	@bash tools/install-deps.sh build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	for b in $(BUILD)-bench/bench/*_bench; do $$b; done

# Every libFuzzer target for FUZZ_SECONDS each (clang from Debian), one after
# the other, all of them even when one finds something; at the end a line
# for each (runs, runs per second, what it found), and a failure when any
# found anything. tools/fuzz.sh says where the seeds, corpus and findings are.
FUZZ_SECONDS ?= 60

fuzz:
	@bash tools/install-deps.sh build fuzz
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_FUZZ=ON -DVORLANE_TESTS=OFF \
	  -DVORLANE_WERROR=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	bash tools/fuzz.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# clang-tidy over src/ with the checks of .clang-tidy (any warning fails),
# from the compile commands of the build in $(BUILD).
lint:
	@bash tools/install-deps.sh build lint
	$(CMAKE_CONFIGURE)
	run-clang-tidy -quiet -p $(BUILD) '^$(CURDIR)/src/'

# The style of .clang-format, applied to or checked on every C++ file git
# tracks.
FORMATTED = $(shell git ls-files '*.cpp' '*.h')

format:
	@bash tools/install-deps.sh format
	@echo "clang-format -i: $(words $(FORMATTED)) files"
	@clang-format -i $(FORMATTED)

format-check:
	@bash tools/install-deps.sh format
	@echo "clang-format --dry-run -Werror: $(words $(FORMATTED)) files"
	@clang-format --dry-run -Werror $(FORMATTED)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-sanitize
