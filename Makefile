# Entry points: `make run` starts the wizard, `make test` builds and runs every
# test. Both install the Debian packages they need first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: all deps configure build run test interop package sanitize fuzz bench screenshots walk format format-check clean

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/tessmark-lumora

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Real vCard readers, Android's own importer among them, on converted sheets:
# the sheet of hostile values, the date sheets and the sheets of groups,
# photos and custom columns.
interop: build
	./scripts/install-interop-deps.sh $(BUILD_DIR)/interop-readers
	/usr/bin/python3 tests/interop/run-interop.py --convert $(BUILD_DIR)/bin/lumora-convert \
	  --readers $(BUILD_DIR)/interop-readers --work $(BUILD_DIR)/interop \
	  --android $(BUILD_DIR)/interop-readers/android/android-vcf
	/usr/bin/python3 tests/interop/run-dates-interop.py --convert $(BUILD_DIR)/bin/lumora-convert \
	  --readers $(BUILD_DIR)/interop-readers --work $(BUILD_DIR)/dates-interop \
	  --android $(BUILD_DIR)/interop-readers/android/android-vcf
	/usr/bin/python3 tests/interop/run-groups-interop.py --convert $(BUILD_DIR)/bin/lumora-convert \
	  --readers $(BUILD_DIR)/interop-readers --work $(BUILD_DIR)/groups-interop \
	  --android $(BUILD_DIR)/interop-readers/android/android-vcf

# A Debian package of both programs, in $(BUILD_DIR): sudo apt install ./$(BUILD_DIR)/tessmark-lumora_*.deb
package: build
	./scripts/install-package-tools.sh
	cd $(BUILD_DIR) && cpack -G DEB

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	./scripts/install-deps.sh --sanitize
	CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# libFuzzer targets for both readers, FUZZ_SECONDS each.
fuzz:
	./scripts/install-deps.sh --sanitize
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
	  -DLUMORA_FUZZ=ON -DLUMORA_BUILD_GUI=OFF -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS)
	./scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

bench: BUILD_TYPE = Release
bench: BUILD_DIR = build-release
bench: build
	./scripts/run-benchmarks.sh $(BUILD_DIR)

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/lumora-screenshots docs
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/lumora-screenshots docs --scale 2
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/lumora-screenshots docs --size 1100x750
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/lumora-screenshots docs --size 1100x750 --scale 2

# The window under a real window manager (Xvfb, openbox, xdotool) at 1x and 2x, into docs/walk.
walk: build
	./scripts/apt-install.sh imagemagick
	./scripts/walk-window.sh $(BUILD_DIR) docs/walk 1
	./scripts/walk-window.sh $(BUILD_DIR) docs/walk 2

# Applies .clang-format to every C and C++ file under version control.
format:
	./scripts/apt-install.sh clang-format
	git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format -i

# Fails, naming each place, where a C or C++ file under version control is
# not as .clang-format lays it out.
format-check:
	./scripts/apt-install.sh clang-format
	git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz
