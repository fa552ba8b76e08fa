# Thin wrapper over CMake: `make run` and `make test` configure and build where needed.
BUILD_DIR ?= build
CMAKE ?= cmake

.PHONY: all build run test install clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD_DIR)/CMakeCache.txt
	$(CMAKE) --build $(BUILD_DIR) -j

run: build
	@$(BUILD_DIR)/springrate

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j4

install: build
	$(CMAKE) --install $(BUILD_DIR) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD_DIR)
