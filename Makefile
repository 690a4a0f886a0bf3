# Entry points for people and CI. CMake + Ninja do the work in build/.
BUILD := build
JOBS  := $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup configure build run test bench clean

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/zoq5

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench $(BUILD)

clean:
	@rm -rf $(BUILD)
