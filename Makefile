# Drives CMake. `make` builds (Release, into build/), `make test` runs every test,
# `make demo` starts the editor on a generated sample saved game.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build configure test demo install bench fuzz sanitize clean

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	tools/demo.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench:
	bench/run.sh

fuzz:
	fuzz/run.sh

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DPARTYEDIT_SANITIZE=ON -DPARTYEDIT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-bench
