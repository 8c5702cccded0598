# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build

run: build
	./$(BUILD_DIR)/app/pko

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

setup:
	./scripts/install-packages

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)
