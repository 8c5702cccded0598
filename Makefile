# The two commands of the README: `make run` and `make test`; `make package` builds the
# Debian package in build/, `make screenshot` redraws docs/screenshot.png.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build package screenshot

run: build
	./$(BUILD_DIR)/app/pko

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD_DIR) && cpack

screenshot: build
	cmake --build $(BUILD_DIR) --target screenshot

setup:
	./scripts/install-packages

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)
