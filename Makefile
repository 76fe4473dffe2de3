# Vorlane: `make demo` runs the main job on the sample installation,
# `make test` installs what the tests need (tools/install-deps.sh), then
# builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build test demo bench fuzz clean

all: build

# The program alone: needs nothing but CMake and a C++20 compiler.
build:
	@bash tools/install-deps.sh build
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=AUTO
	cmake --build $(BUILD) -j $(JOBS) --target vorlane

test:
	@bash tools/install-deps.sh build test
	$(CMAKE_CONFIGURE) -DVORLANE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	bash tools/demo.sh $(BUILD)/vorlane

bench:
	@bash tools/install-deps.sh build bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	for b in $(BUILD)-bench/bench/*_bench; do $$b; done

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
