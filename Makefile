# Kalvera: make run | make test | make bench
JOBS ?= $(shell nproc)
BUILD_TEST := build/test
BUILD_REL  := build/release
DEMO_DIR   ?= build/demo

.PHONY: run test bench deps build-test build-release format clean

deps:
	@scripts/install-deps.sh

build-test: deps
	@cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DKALVERA_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS) -- --no-print-directory

build-release: deps
	@cmake -S . -B $(BUILD_REL) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_REL) -j $(JOBS) -- --no-print-directory

test: build-test
	@cd $(BUILD_TEST) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

run: build-release
	@scripts/prepare-demo.sh $(BUILD_REL) $(DEMO_DIR)
	@$(BUILD_REL)/src/kalvera --programmordner $(DEMO_DIR)

bench:
	@scripts/install-deps.sh --bench
	@cmake -S . -B $(BUILD_REL) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVERA_BENCH=ON >/dev/null
	@cmake --build $(BUILD_REL) -j $(JOBS) -- --no-print-directory
	@for b in $(BUILD_REL)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
