# Vorlane: `make demo` runs the main job on the sample installation,
# `make test` installs what the tests need (tools/install-deps.sh), then
# builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build test demo bench install fuzz clean

all: build

# The program alone: needs nothing but CMake, a C++20 compiler and zlib; the
# window display's SDL2 is installed where it can be, and left out otherwise.
build:
	@bash tools/install-deps.sh build
	@bash tools/install-deps.sh window || echo "install-deps: building without the window display (no SDL2)"
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=AUTO
	cmake --build $(BUILD) -j $(JOBS) --target vorlane

test:
	@bash tools/install-deps.sh build test
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program and its manual page, into $(PREFIX) (and $(DESTDIR) when set).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

demo: build
	bash tools/demo.sh $(BUILD)/vorlane

bench:
	@bash tools/install-deps.sh build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	for b in $(BUILD)-bench/bench/*_bench; do $$b; done

# Every libFuzzer target for FUZZ_SECONDS each (clang from Debian), one after
# the other; what they find is kept in $(BUILD)-fuzz/corpus, and a crash
# input as $(BUILD)-fuzz/NAME-crash-... . The archive and GIF fuzzers start
# from the real archives and pictures of the tests; fuzz/NAME.dict, where
# there is one, lends a fuzzer the signatures of its formats.
FUZZ_SECONDS ?= 60
FUZZERS = $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
archive_fuzz_SEEDS = tests/describe/fixtures
gif_fuzz_SEEDS = tests/describe/fixtures

fuzz:
	@bash tools/install-deps.sh build fuzz
	CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_FUZZ=ON -DVORLANE_TESTS=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@set -e; $(foreach f,$(FUZZERS), \
	  mkdir -p $(BUILD)-fuzz/corpus/$(f); \
	  echo "fuzz: $(f) for $(FUZZ_SECONDS) s"; \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(BUILD)-fuzz/fuzz/$(f) \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    $(addprefix -dict=,$(wildcard fuzz/$(f).dict)) \
	    -artifact_prefix=$(BUILD)-fuzz/$(f)- $(BUILD)-fuzz/corpus/$(f) $($(f)_SEEDS);)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
