# Entry points for people and CI. CMake + Ninja do the work in build/ (and
# build-asan/ for the sanitizer build).
BUILD := build
ASAN  := build-asan
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# BENCH=OFF leaves the benchmark programs out of build/.
BENCH ?= ON

.PHONY: setup configure build run test bench bench-prova clean configure-asan build-asan test-asan

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOQ_BENCH=$(BENCH) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what it starts: zoq5, zoqcalc and the program folder (`make build`
# and `make test` build the tests and benchmarks too).
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target programma
	@$(BUILD)/bin/zoq5

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: BENCH = ON
bench: build
	@bash scripts/bench $(BUILD)

# Each benchmark once on small archives: that every one runs, not its figures.
bench-prova: BENCH = ON
bench-prova: build
	@bash scripts/bench --prova $(BUILD)

configure-asan: setup
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Sanitize >/dev/null

build-asan: configure-asan
	@cmake --build $(ASAN) -j $(JOBS)

test-asan: build-asan
	@cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	@rm -rf $(BUILD) $(ASAN)
