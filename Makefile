# The two commands: `make run` builds and starts the editor, `make test` builds and runs every test.
# Both install what is missing first.

JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 20
RUN_DIR      := build
TEST_DIR     := build-test
FUZZ_DIR     := build-fuzz
BENCH_DIR    := build-bench
DIST_DIR     := build-release

.PHONY: run test unit fuzz bench dist deps clean

deps:
	@sh tools/install-deps

run: deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDRIL_TESTS=OFF -DTANDRIL_BENCH=OFF
	cmake --build $(RUN_DIR) -j $(JOBS)
	@if [ -x $(RUN_DIR)/program/tand4 ]; then \
		exec $(RUN_DIR)/program/tand4; \
	else \
		echo "Everything that exists is built, but the editor window is not built yet: there is nothing to start."; \
	fi

test: deps unit fuzz

unit:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDRIL_SANITIZE=ON -DTANDRIL_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
		ctest --output-on-failure -j $(JOBS)

# Each fuzz target runs for a bounded time on a copy of its seed corpus.
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDRIL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@sh tools/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDRIL_TESTS=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done; true

# The distribution folder build/dist/, from a release build: setup, SETUP.INF and the product's
# files compressed.
dist: deps
	cmake -S . -B $(DIST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDRIL_TESTS=OFF -DTANDRIL_BENCH=OFF \
		-DTANDRIL_DIST_DIR=$(CURDIR)/$(RUN_DIR)/dist
	cmake --build $(DIST_DIR) -j $(JOBS) --target dist

clean:
	rm -rf $(RUN_DIR) $(TEST_DIR) $(FUZZ_DIR) $(BENCH_DIR) $(DIST_DIR)
