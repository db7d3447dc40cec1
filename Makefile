# Drives CMake. `make` builds (Release, into build/), `make test` runs every test,
# `make demo` starts the editor on a generated sample saved game.
# Every target that builds first runs tools/install-deps, which installs the
# Debian packages it needs (`make deps` runs that step alone).
# The makes that `cmake --build` runs are sub-makes of this one, which would
# each say "Entering directory"; only the build's progress and warnings show.
MAKEFLAGS += --no-print-directory

BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# `make windows` cross-compiles build-windows/partyedit.exe with MinGW-w64;
# `make test-windows` runs its tests under wine (tests/windows/run.sh).
WINDOWS_BUILD ?= build-windows
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_BUILD_TYPE=Release

.PHONY: all build configure deps test demo install bench fuzz sanitize package screenshots clean windows test-windows

all: build

# Which packages the deps step installs: those of the target being made
# (a target-specific value, inherited by the steps it depends on).
DEPS_FOR = build
test: DEPS_FOR = test
fuzz: DEPS_FOR = fuzz
bench: DEPS_FOR = bench
package: DEPS_FOR = package
screenshots: DEPS_FOR = screenshots
windows: DEPS_FOR = windows
test-windows: DEPS_FOR = test-windows

deps:
	@tools/install-deps $(DEPS_FOR)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The editor needs a terminal: say so before anything is installed or built.
# Then only what the demo runs is built (demo_programs: the editor and the
# sample maker), not the tests.
demo:
	@tools/demo.sh --check-terminal
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target demo_programs
	tools/demo.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps
	bench/run.sh

fuzz: deps
	fuzz/run.sh

# The release files in build-package/: the .deb, the Windows zip, the source
# tarball and SHA256SUMS (tools/make-package; tools/package-check tries them).
package: deps
	JOBS=$(JOBS) tools/make-package

# The pictures in doc/images: under Xvfb, the Linux build in xterm in 256
# colours and partyedit.exe in wine's console window in the Windows console's
# 16 colours.
screenshots: build
	@$(MAKE) --no-print-directory windows
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target console_peek
	tools/screenshots $(BUILD) $(WINDOWS_BUILD)/partyedit.exe

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DPARTYEDIT_SANITIZE=ON -DPARTYEDIT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

windows: deps
	$(WINDOWS_CMAKE) -DPARTYEDIT_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target partyedit

# The Linux build too: the command line is compared with it.
test-windows: build
	$(WINDOWS_CMAKE) -DPARTYEDIT_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	JOBS=$(JOBS) tests/windows/run.sh $(BUILD) $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) build-portable build-sanitize build-fuzz build-bench build-package $(WINDOWS_BUILD)
