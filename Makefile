# SPDX-License-Identifier: MIT
# Thin wrapper over CMake. Each target first makes sure that what it needs is installed
# (scripts/deps.sh), then configures (a cheap step that picks up anything installed since
# the last run) and builds. Build progress goes to standard error, so that `make run`
# writes the program's dialogue alone to standard output.
SHELL := bash
.SHELLFLAGS := -o pipefail -c
# No "Entering directory" lines from the make that cmake --build runs.
MAKEFLAGS += --no-print-directory
# Variables given on the command line reach the make that cmake --build runs through the
# environment alone: given to it as definitions in MAKEFLAGS, it would expand the $ in them
# when exporting them (and run the command of a PREFIX that holds "$(shell ...)").
MAKEOVERRIDES :=
THIS_MAKEFILE := $(lastword $(MAKEFILE_LIST))
# Every build folder is BUILD_DIR or BUILD_DIR-<target>; JOBS is the one count of parallel
# jobs for every build and every test run, the builds that tests make among them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
CMAKE ?= cmake
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 60
# The fuzz targets, by their sources (fuzz/fuzz_<name>.cpp), each with fuzz/corpus/<name>.
FUZZ_TARGETS := $(patsubst fuzz/fuzz_%.cpp,%,$(wildcard fuzz/fuzz_*.cpp))
# The files of other platforms (*_win.cpp, *_node.cpp, *_web.cpp, and the stand-in
# *_snprintf.cpp, *_strtod.cpp) are not in the Linux build, whose compile commands tidy uses.
SOURCES := $(filter-out %_win.cpp %_node.cpp %_web.cpp %_snprintf.cpp %_strtod.cpp,$(wildcard app/*.cpp app/icon/*.cpp valueio/*.cpp textcore/*.cpp examples/*.cpp))
DEPS := scripts/deps.sh
RELEASE := -DCMAKE_BUILD_TYPE=Release
# GoogleTest built from Debian's sources with the build's own compiler and library.
GTEST_SOURCES := -DVALUEIO_GTEST_SOURCE_DIR=/usr/src/googletest
# Configures $(1) quietly with $(2) (errors still show), then builds $(3), or everything,
# with its progress on standard error; suite also runs the tests.
configure_and_build = $(CMAKE) -S . -B $(1) $(2) >/dev/null && \
  $(CMAKE) --build $(1) $(if $(3),--target $(3)) >&2
ctest_in = ctest --test-dir $(1) --output-on-failure
suite = $(call configure_and_build,$(1),$(2)) && $(call ctest_in,$(1))

# Each target's line in make help is the "## target: what it does" comment at its rule;
# those comments are also the list of the targets that name no file.
TARGETS := $(shell sed -n 's/^## \([a-z0-9-]*\): .*/\1/p' $(THIS_MAKEFILE))
.PHONY: $(TARGETS)

## all: the same as build (what make with no target does)
all: build

## help: this list, a line for each target
help:
	@echo "make [TARGET] [VARIABLE=value...], variables in CONTRIBUTING.md; targets:"
	@sed -n 's/^## \([a-z0-9-]*\): /\1\t/p' $(THIS_MAKEFILE) | expand -t 18 | sed 's/^/  /'

## build: the program, the module, its tests and the example (build/)
build:
	@$(DEPS) run
	@$(call configure_and_build,$(BUILD_DIR),$(RELEASE) $(CMAKE_ARGS))

# The program alone: none of the tests or the example.
## run: builds the program alone, then runs it
run:
	@$(DEPS) run
	@$(call configure_and_build,$(BUILD_DIR),$(RELEASE) $(CMAKE_ARGS),springrate)
	@$(BUILD_DIR)/springrate

## test: builds everything, then runs every test
test:
	@$(DEPS) test
	@$(call suite,$(BUILD_DIR),$(RELEASE) $(CMAKE_ARGS))

# Builds what is installed alone (the program and the module), not the tests. PREFIX (the
# build's CMAKE_INSTALL_PREFIX unless given) may hold blanks; DESTDIR, when given, is
# honoured as CMake's install honours it. Each place installed to keeps a manifest of its
# own (scripts/install.sh), from which make uninstall with the same PREFIX and DESTDIR
# removes what that install wrote. PREFIX and DESTDIR reach the script as data: their text
# as given (make expands no $ in it), through the environment rather than spliced into
# the recipe's shell line, and never exported under their own names, which would expand it.
unexport PREFIX DESTDIR
install uninstall: export install_prefix := $(value PREFIX)
install uninstall: export install_destdir := $(value DESTDIR)
## install: the program and the module into PREFIX (DESTDIR honoured)
install:
	@$(DEPS) run
	@$(call configure_and_build,$(BUILD_DIR),$(RELEASE) $(CMAKE_ARGS),springrate valueio)
	@DESTDIR="$$install_destdir" CMAKE="$(CMAKE)" scripts/install.sh install $(BUILD_DIR) \
	  "$$install_prefix"

## uninstall: removes what make install wrote (same PREFIX and DESTDIR)
uninstall:
	@DESTDIR="$$install_destdir" scripts/install.sh uninstall $(BUILD_DIR) "$$install_prefix"

# The packages springrate and libvalueio-dev (cmake/packaging.cmake), built as a Debian
# package build is: with the flags of dpkg-buildflags (CPPFLAGS appended to CXXFLAGS, as
# CMake has no variable of its own for them), the build type None and the prefix /usr.
## deb: the packages springrate and libvalueio-dev, in build-deb/
deb:
	@$(DEPS) deb
	@$(call configure_and_build,$(BUILD_DIR)-deb,-DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=OFF \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" \
	  "-DCMAKE_SHARED_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_ARGS))
	cd $(BUILD_DIR)-deb && cpack -G DEB >&2
	@ls $(BUILD_DIR)-deb/*.deb

# lintian on the packages of make deb, pedantic and informational tags included: anything
# but the two tags that a package built outside Debian's archive always draws fails. Then
# what each package holds for its users (tests/deb_check.sh).
# hardening-no-fortify-functions is lintian's note that the program calls nothing that
# fortify rewrites (hardening-check finds the fortified calls all the same).
## deb-check: make deb, lintian --pedantic, and what each package holds
deb-check: deb
	@$(DEPS) deb-check
	lintian --pedantic -I -E --fail-on error,warning,info,pedantic \
	  --suppress-tags initial-upload-closes-no-bugs,hardening-no-fortify-functions $(BUILD_DIR)-deb/*.deb
	tests/deb_check.sh $(BUILD_DIR)-deb

# The whole suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the test that raised it. Warnings are errors here. Then the module's
# suites, which call it from several threads, in a build of their own under
# ThreadSanitizer (which does not combine with AddressSanitizer); the first report fails.
# The program's suites stay out of it: ThreadSanitizer defers the handling of signals,
# which the program's terminal handling relies on.
TSAN_TESTS := valueio_test concurrency_test valueio_posix_test textformat_test numscan_test
CLANG_STRICT := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVALUEIO_WERROR=ON
## test-sanitize: the suite under ASan and UBSan, the module's under TSan
test-sanitize:
	@$(DEPS) sanitize
	@$(call suite,$(BUILD_DIR)-sanitize,$(CLANG_STRICT) -DVALUEIO_SANITIZE=ON $(CMAKE_ARGS))
	@$(call configure_and_build,$(BUILD_DIR)-tsan,$(CLANG_STRICT) -DVALUEIO_SANITIZE_THREAD=ON \
	  $(CMAKE_ARGS),$(TSAN_TESTS))
	set -e; for t in $(TSAN_TESTS); do \
	  TSAN_OPTIONS=halt_on_error=1 $(BUILD_DIR)-tsan/tests/$$t --gtest_brief=1; done

# The whole suite with clang++ and libc++, the standard library of macOS and FreeBSD, and
# GoogleTest built from Debian's sources with the same flags: test-libcxx; and where long
# double is double, as on Apple's ARM (and with MSVC, and on armhf): test-double-only,
# clang++ -mlong-double-64 on x86-64, with libc++ as on Apple's systems. Not with
# libstdc++, whose random distributions call glibc's logl, which takes the x87's format.
libcxx_flags := -stdlib=libc++
double-only_flags := -mlong-double-64 -stdlib=libc++
## test-libcxx: the suite with clang++ and libc++
## test-double-only: the suite where long double is double (clang++, libc++)
test-libcxx test-double-only: test-%:
	@$(DEPS) $*
	@$(call suite,$(BUILD_DIR)-$*,$(RELEASE) -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_CXX_FLAGS=$($*_flags)" -DVALUEIO_WERROR=ON $(GTEST_SOURCES))

# A cross build with a toolchain file ($(1)), GoogleTest built from Debian's sources with
# the same compiler. cross_test: the whole suite so built with the toolchain $(2) into $(1)
# and run by ctest under the toolchain's emulator; then the tests skipped on this target,
# each with its reason.
cross_options = --toolchain $(1) $(RELEASE) $(GTEST_SOURCES) $(CMAKE_ARGS)
cross_test = $(call configure_and_build,$(1),$(call cross_options,$(2))) && \
  { $(call ctest_in,$(1)); status=$$?; scripts/skipped.sh $(1); exit $$status; }

# Windows, cross-built with mingw-w64: springrate.exe (static: it imports only system DLLs)
# and the zip for users, springrate-<version>-win64.zip. CPack builds everything before it
# packs: the zip's build has no tests (BUILD_TESTING=OFF), which Wine would list as they are
# built. make test-windows turns them on again in the same folder.
WINDOWS_DIR := $(BUILD_DIR)-windows
WINDOWS_TOOLCHAIN := cmake/mingw-w64-x86_64.cmake
## windows: build-windows/springrate.exe and the zip for Windows users
windows:
	@$(DEPS) windows
	@$(call configure_and_build,$(WINDOWS_DIR),--toolchain $(WINDOWS_TOOLCHAIN) $(RELEASE) \
	  -DBUILD_TESTING=OFF $(CMAKE_ARGS),springrate manual_text)
	@cd $(WINDOWS_DIR) && cpack -G ZIP -C Release >&2

# The whole suite built for Windows and run under Wine. One Wine server stays up for the
# run (a warm start of a program costs about 60 ms, a cold one about 1 s); it is started
# in a session of its own and waited for by its id. It is asked to end with wineserver -k,
# which also ends the service processes Wine started in this prefix (ended by a signal,
# the server would leave them behind). The first program started brings up those services,
# which keep its standard output open: it is one that writes nothing. (The build needs the
# server too: it lists the tests of each suite by running it.) All of it runs on a display
# of Xvfb, the one that Wine's desktop takes when the first program brings it up: there a
# console that a program gets of its own, as one started from Explorer does, can be read
# back, which the console check does (without a display Wine gives it no screen buffer).
export WINEPREFIX ?= $(abspath $(WINDOWS_DIR))/wineprefix
## test-windows: the suite built for Windows, run under Wine and Xvfb
test-windows:
	@$(DEPS) test-windows
	@xvfb-run -a -s "-screen 0 1024x768x24" $(MAKE) --no-print-directory windows-suite

# What test-windows runs on its display; not a target of its own.
.PHONY: windows-suite
windows-suite:
	@mkdir -p "$$WINEPREFIX"
	@setsid wineserver -f -p60 & server=$$!; \
	  trap 'wineserver -k 2>/dev/null; wait $$server 2>/dev/null' EXIT; \
	  scripts/wine-run.sh cmd /c exit </dev/null >/dev/null 2>&1; \
	  $(call cross_test,$(WINDOWS_DIR),$(WINDOWS_TOOLCHAIN) -DBUILD_TESTING=ON)

# The other cross targets, each run by its emulator: WebAssembly with Debian's emscripten
# under node ($(BUILD_DIR)-wasm/springrate.js); 64-bit and 32-bit ARM Linux, and Debian's
# other 64-bit architectures (s390x, big-endian; ppc64el; mips64el), with Debian's cross
# compilers under qemu's user mode; 32-bit x86 Linux, its floating arithmetic on SSE, on
# this machine.
wasm_toolchain := cmake/emscripten-node.cmake
aarch64_toolchain := cmake/aarch64-linux-gnu.cmake
armhf_toolchain := cmake/arm-linux-gnueabihf.cmake
i386_toolchain := cmake/i686-linux-gnu.cmake
s390x_toolchain := cmake/s390x-linux-gnu.cmake
ppc64el_toolchain := cmake/powerpc64le-linux-gnu.cmake
mips64el_toolchain := cmake/mips64el-linux-gnuabi64.cmake
## test-wasm: the suite as WebAssembly, under node
## test-aarch64: the suite for 64-bit ARM Linux, under qemu
## test-armhf: the suite for 32-bit ARM Linux, under qemu
## test-i386: the suite for 32-bit x86 Linux, its arithmetic on SSE
## test-s390x: the suite for 64-bit IBM Z Linux, big-endian, under qemu
## test-ppc64el: the suite for 64-bit little-endian POWER Linux, under qemu
## test-mips64el: the suite for 64-bit little-endian MIPS Linux, under qemu
test-wasm test-aarch64 test-armhf test-i386 test-s390x test-ppc64el test-mips64el: test-%:
	@$(DEPS) $*
	@$(call cross_test,$(BUILD_DIR)-$*,$($*_toolchain))

# The web page: $(BUILD_DIR)-web/site/, a static site to serve or to open from disk, and the same
# site packed as $(BUILD_DIR)-web/springrate-<version>-web.zip. The terminal, xterm.js, comes
# from npm (web/package-lock.json), installed by the dependency step.
## web: the web page, build-web/site/, and its zip
web:
	@$(DEPS) web
	@$(call configure_and_build,$(BUILD_DIR)-web,--toolchain cmake/emscripten-web.cmake \
	  $(RELEASE) -DBUILD_TESTING=OFF $(CMAKE_ARGS),site)
	@ls -d $(BUILD_DIR)-web/site $(BUILD_DIR)-web/springrate-*-web.zip

# The page in Debian's headless Chromium, served from 127.0.0.1 and opened from the zip.
## test-web: the page in Debian's headless Chromium
test-web: web
	@$(DEPS) test-web
	node tests/web_page_test.mjs $(BUILD_DIR)-web

# Each fuzz target replays its committed corpus, then fuzzes for FUZZ_SECONDS into a
# scratch corpus in the build folder; the committed corpus is only read.
## fuzz: each fuzz target on its corpus, then for FUZZ_SECONDS
fuzz:
	@$(DEPS) fuzz
	@$(call configure_and_build,$(BUILD_DIR)-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVALUEIO_FUZZ=ON -DVALUEIO_WERROR=ON -DBUILD_TESTING=OFF)
	set -e; for t in $(FUZZ_TARGETS); do \
	  $(BUILD_DIR)-fuzz/fuzz/fuzz_$$t -runs=0 fuzz/corpus/$$t; \
	  mkdir -p $(BUILD_DIR)-fuzz/corpus/$$t; \
	  $(BUILD_DIR)-fuzz/fuzz/fuzz_$$t -dict=fuzz/spec.dict -max_len=128 -timeout=5 \
	    -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(BUILD_DIR)-fuzz/ $(BUILD_DIR)-fuzz/corpus/$$t fuzz/corpus/$$t; \
	done

# vpr, ndp and vin beside their peers, and the program beside a minimal C program: one
# build for each compiler at -O2 and at -O3 (Release's own), measured in turns by the
# g++ -O3 one, and a static build for the whole run of the static program.
BENCH_DIR := $(BUILD_DIR)-bench
BENCH_BUILDS := g++-O2 g++-O3 clang++-O2 clang++-O3
BENCH_OPTIONS = $(RELEASE) -DVALUEIO_BENCH=ON -DBUILD_TESTING=OFF $(CMAKE_ARGS)
## bench: the benchmarks, beside their peers
bench:
	@$(DEPS) bench
	@for b in $(BENCH_BUILDS); do \
	  $(call configure_and_build,$(BENCH_DIR)/$$b,-DCMAKE_CXX_COMPILER=$${b%-*} \
	    "-DCMAKE_CXX_FLAGS_RELEASE=-$${b##*-} -DNDEBUG" $(BENCH_OPTIONS),valueio_bench springrate minimal_program) \
	  || exit 1; done
	@$(call configure_and_build,$(BENCH_DIR)/static,-DVALUEIO_STATIC_PROGRAM=ON $(BENCH_OPTIONS),springrate minimal_program)
	SPRINGRATE=$(BENCH_DIR)/g++-O3/springrate MINIMAL_PROGRAM=$(BENCH_DIR)/g++-O3/bench/minimal_program \
	  SPRINGRATE_STATIC=$(BENCH_DIR)/static/springrate MINIMAL_STATIC=$(BENCH_DIR)/static/bench/minimal_program \
	  $(BENCH_DIR)/g++-O3/bench/valueio_bench $(foreach b,$(BENCH_BUILDS),$(b)=$(BENCH_DIR)/$(b)/bench/valueio_bench) $(BENCH_ARGS)

# clang-tidy on the project's own sources, with the compile commands of the g++ build. The
# count of diagnostics suppressed in system headers ("N warnings generated.") is dropped.
## tidy: clang-tidy on the project's own sources
tidy:
	@$(DEPS) tidy
	@$(CMAKE) -S . -B $(BUILD_DIR) $(RELEASE) $(CMAKE_ARGS) >/dev/null
	clang-tidy -p $(BUILD_DIR) --quiet $(SOURCES) 2>&1 | { grep -Ev '^[0-9]+ warnings? generated\.$$' || true; }

## clean: removes every build folder (build and build-*)
clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-*
