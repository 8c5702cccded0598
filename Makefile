# The two commands of the README: `make run` and `make test`; `make package` builds the
# Debian package in build/, `make screenshot` redraws docs/screenshot.png.
# `make run` and `make package` install and build only what running needs (packages.txt's
# run and build sections, no tests or benchmarks); the others install all of it.
# Also: `make test-asan` (every test under AddressSanitizer and UndefinedBehaviorSanitizer),
# `make fuzz FUZZ_SECONDS=N` (every libFuzzer target for N seconds), `make test-clang` (the
# build and its tests with clang, every warning an error) and `make tidy` (clang-tidy over the
# plain libraries).
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
CLANG_DIR ?= build-clang
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

.PHONY: run test setup setup-run build build-run package screenshot test-asan fuzz test-clang tidy

run: build-run
	./$(BUILD_DIR)/app/pko

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

package: build-run
	cd $(BUILD_DIR) && cpack

screenshot: build
	cmake --build $(BUILD_DIR) --target screenshot

setup:
	./scripts/install-packages

setup-run:
	./scripts/install-packages run build

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-run: setup-run
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# libcups keeps its PPD cache for the life of the process; tests/lsan.supp says so.
test-asan: setup
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPKO_SANITIZE=ON
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	ctest --output-on-failure -j $(JOBS)

fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPKO_BUILD_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	./scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

test-clang: setup
	cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_CXX_FLAGS=-Werror
	cmake --build $(CLANG_DIR) -j $(JOBS)
	cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

# Reads the compile commands of the clang build; configuring it is enough.
tidy: setup
	cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_CXX_FLAGS=-Werror
	./scripts/clang-tidy-plain $(CLANG_DIR)
