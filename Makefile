# Thin wrapper over CMake: `make run` and `make test` configure and build where needed.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
BENCH_DIR ?= build-bench
CMAKE ?= cmake
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := vpr vin roundtrip
SOURCES := $(wildcard app/*.cpp valueio/*.cpp platform/*.cpp examples/*.cpp)

.PHONY: all build run test install test-sanitize fuzz tidy bench clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(CMAKE_ARGS)

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j

run: build
	@$(BUILD_DIR)/springrate

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j4

install: build
	$(CMAKE) --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

# The whole suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the test that raised it. Warnings are errors here.
test-sanitize:
	$(CMAKE) -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVALUEIO_SANITIZE=ON -DVALUEIO_WERROR=ON
	$(CMAKE) --build $(SANITIZE_DIR) -j
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j4

# Each fuzz target replays its committed corpus, then fuzzes for FUZZ_SECONDS.
fuzz:
	$(CMAKE) -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVALUEIO_FUZZ=ON -DVALUEIO_WERROR=ON -DBUILD_TESTING=OFF
	$(CMAKE) --build $(FUZZ_DIR) -j
	set -e; for t in $(FUZZ_TARGETS); do \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t -runs=0 fuzz/corpus/$$t; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t -dict=fuzz/spec.dict -max_len=128 -timeout=5 \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t; \
	done

# cf, ndp and vpr beside their floors, and the installed program beside a minimal C
# program; the report ends with the ratios.
bench:
	$(CMAKE) -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DVALUEIO_BENCH=ON -DBUILD_TESTING=OFF
	$(CMAKE) --build $(BENCH_DIR) -j
	$(CMAKE) --install $(BENCH_DIR) --prefix $(BENCH_DIR)/prefix >/dev/null
	SPRINGRATE=$(BENCH_DIR)/prefix/bin/springrate MINIMAL_PROGRAM=$(BENCH_DIR)/bench/minimal_program \
	  $(BENCH_DIR)/bench/valueio_bench $(BENCH_ARGS)

tidy: $(BUILD_DIR)/CMakeCache.txt
	clang-tidy -p $(BUILD_DIR) --quiet $(SOURCES)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR)
