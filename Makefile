# Thin wrapper over the CMake presets: `make run` starts the program, `make test` runs every test.
# The Linux targets use the `default` preset, or `dev` (warnings as errors) in CI (CI set) or with
# `make PRESET=dev ...`; each preset builds in build/<preset>.
.PHONY: run test test-linux test-quick test-asan test-clang test-cross test-windows test-web test-web-where-possible test-packages windows web build install \
	package package-windows package-web packages release test-reproducible dist clean

PRESET ?= $(if $(CI),dev,default)
VERSION := $(shell cmake -P cmake/project_version.cmake)
BUILD := build/$(PRESET)
WINE ?= /usr/lib/wine/wine64
MINGW := $(shell command -v x86_64-w64-mingw32-g++-posix)
# The Windows tests need mingw-w64 and Wine; KARTYAS_REQUIRE_WINDOWS=1 (CI) makes their absence
# an error instead of a note.
HAVE_WINDOWS_TOOLS := $(if $(and $(MINGW),$(wildcard $(WINE))),yes)
WINDOWS_MISSING := mingw-w64 (g++-mingw-w64-x86-64-posix) or $(WINE) is not installed
# The web page needs emscripten (em++) and Node with npm; its test runs in each browser engine
# that is installed (Chromium, Firefox ESR, WebKit's WebKitWebDriver with Xvfb) and says which it
# left out. KARTYAS_REQUIRE_WEB=1 (CI) makes a missing tool or engine an error instead of a note.
EMXX := $(shell command -v em++)
NPM := $(shell command -v npm)
HAVE_WEB_TOOLS := $(if $(and $(EMXX),$(NPM)),yes)
WEB_MISSING := emscripten (em++) or npm is not installed

# A suite that needs tools this machine may lack: $(call optional_suite,PRESENT,REQUIRED,NAME,
# WHY,TARGET) makes TARGET where PRESENT is not empty; otherwise it stops when REQUIRED is 1 (CI
# sets it), and says what it left out, and why, when it is not.
define optional_suite
	@if [ -n "$(1)" ]; then $(MAKE) --no-print-directory $(5); \
	elif [ "$(2)" = 1 ]; then echo "the $(3) cannot run: $(4)"; exit 1; \
	else echo "== $(3) left out: $(4)"; fi
endef

build:
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# The program alone, not the tests: a newcomer's first command compiles no more than it runs.
run:
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) --target kartyas
	@./$(BUILD)/app/kartyas

test: test-linux
	$(call optional_suite,$(HAVE_WINDOWS_TOOLS),$(KARTYAS_REQUIRE_WINDOWS),Windows tests,$(WINDOWS_MISSING),test-windows)
	$(call optional_suite,$(HAVE_WEB_TOOLS),$(KARTYAS_REQUIRE_WEB),Web page test,$(WEB_MISSING),test-web-where-possible)

# The page's suite needs the packages npm installs from its registry (xterm.js and the browser
# drivers) as well: a source tarball unpacked offline has none of them.
# (Expanded only where the recipe runs: `npm ci` when the packages are missing or out of date.)
NPM_PACKAGES = $(shell $(MAKE) --no-print-directory node_modules/playwright-core/package.json \
  >/dev/null 2>&1 && echo yes)
NPM_MISSING := npm could not install its packages (xterm.js and the browser drivers) from the npm registry
test-web-where-possible:
	$(call optional_suite,$(NPM_PACKAGES),$(KARTYAS_REQUIRE_WEB),Web page test,$(NPM_MISSING),test-web)

test-linux: build
	@ctest --preset $(PRESET)

# The edit-compile-test loop: the Linux suite without the tmux tests (the default build).
test-quick:
	@$(MAKE) --no-print-directory build PRESET=default
	@ctest --preset quick

test-asan:
	@cmake --workflow --preset asan

# The whole Linux suite built with clang and libc++ at -O3, warnings as errors; configured from
# the preset each time, so that a change of the preset's flags is never missed.
test-clang:
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang
	@ctest --preset clang

# Linux on other Debian architectures, cross-built with Debian's cross compilers and warnings as
# errors; the suites that start no child process run under qemu-user. aarch64 is 64-bit ARM;
# armhf is 32-bit (long, size_t and pointers), with an unsigned char and division in the
# compiler's library; s390x is big-endian. `make test-cross` runs all three.
# KARTYAS_REQUIRE_CROSS=1 (CI) makes a missing tool an error instead of a note.
CROSS_ARCHES := aarch64 armhf s390x
cross_triple_aarch64 := aarch64-linux-gnu
cross_triple_armhf := arm-linux-gnueabihf
cross_triple_s390x := s390x-linux-gnu
cross_qemu_aarch64 := qemu-aarch64
cross_qemu_armhf := qemu-arm
cross_qemu_s390x := qemu-s390x
cross_tools = $(and $(shell command -v $(cross_triple_$(1))-g++),$(shell command -v $(cross_qemu_$(1))))

$(CROSS_ARCHES):
	@test -f build/$@/build.ninja || cmake --preset $@ >/dev/null
	@cmake --build --preset $@

$(addprefix test-,$(CROSS_ARCHES)):
	$(call optional_suite,$(call cross_tools,$(@:test-%=%)),$(KARTYAS_REQUIRE_CROSS),$(@:test-%=%) tests,g++-$(cross_triple_$(@:test-%=%)) or qemu-user is not installed,$(@:test-%=%-suites))

$(addsuffix -suites,$(CROSS_ARCHES)): %-suites: %
	@echo "== $*: the suites without child processes under $(cross_qemu_$*)"
	@ctest --preset $* -j2 --no-tests=error

test-cross: $(addprefix test-,$(CROSS_ARCHES))
.PHONY: $(CROSS_ARCHES) $(addprefix test-,$(CROSS_ARCHES)) $(addsuffix -suites,$(CROSS_ARCHES))

# kartyas.exe and the test suite, cross-built with mingw-w64.
windows:
	@test -f build/windows/build.ninja || cmake --preset windows >/dev/null
	@cmake --build --preset windows

# The suite under Wine, then kartyas.exe against the Linux program in a terminal.
test-windows: windows build
	@echo "== Windows: the test suite under Wine"
	@# Two Wine programs that start together in a prefix not made yet race to make it (one of
	@# them fails): the build's prefix is made first, alone.
	@test -d build/windows/wineprefix || { export WINEPREFIX=$(CURDIR)/build/windows/wineprefix \
	  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="; $(WINE) wineboot --init >/dev/null 2>&1; \
	  $(dir $(WINE))wineserver64 -w; }
	@ctest --preset windows --no-tests=error -j2
	@echo "== Windows: kartyas.exe under Wine"
	@bash tests/windows/wine_test.sh build/windows/app/kartyas.exe $(BUILD)/app/kartyas

# build/web/kartyas.html: the program compiled to WebAssembly in one page with xterm.js. The page
# needs only xterm.js (npm's one dependency); its test needs the browser drivers as well.
node_modules/@xterm/xterm/package.json: package.json package-lock.json
	@if [ -d node_modules/playwright-core ]; then npm ci --no-audit --no-fund --loglevel=error; \
	else npm ci --omit=dev --no-audit --no-fund --loglevel=error; fi

node_modules/playwright-core/package.json: package.json package-lock.json
	@npm ci --no-audit --no-fund --loglevel=error

web: node_modules/@xterm/xterm/package.json
	@test -f build/web/build.ninja || cmake --preset web >/dev/null
	@cmake --build --preset web

# The page in each installed browser engine, from disk and from a local server; its screenshot
# after step 1 (Chromium).
test-web: node_modules/playwright-core/package.json web build
	@echo "== Web: the page in Chromium, Firefox and WebKit"
	@node tests/web/page_test.mjs build/web $(BUILD)/tests/cp852_dump build/web/kartyas-step1.png
	@node tests/web/browser_keys.mjs build/web

# Installs the program, its manual page and its license terms under PREFIX (DESTDIR works too).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The packages build the program alone, never the tests. Each is the same bit for bit whoever
# builds it, wherever and whenever (SOURCE_DATE_EPOCH, or the last commit's time).
# build/package/kartyas_<version>_<arch>.deb and kartyas-dbgsym_<version>_<arch>.deb
package:
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@# No package of an earlier build is left to be taken for this one's.
	@cd build/package && rm -f kartyas_*.deb kartyas-dbgsym_*.deb kartyas-dbgsym_*.ddeb && cpack
	@# Debian names a -dbgsym package .deb; cpack writes Ubuntu's .ddeb.
	@cd build/package && for f in kartyas-dbgsym_*.ddeb; do mv "$$f" "$${f%.ddeb}.deb"; done

# build/package-windows/kartyas-<version>-windows-x86_64.zip and its -debug.zip
package-windows:
	@cmake --preset package-windows >/dev/null
	@cmake --build --preset package-windows
	@cd build/package-windows && cpack

# build/web/kartyas-<version>-web.zip
package-web: web
	@cd build/web && cpack

packages: package package-windows package-web

# build/release/: every file a release publishes (the three packages, the -dbgsym and -debug
# files, the source tarball) and SHA256SUMS of them by their bare names, so that
# `sha256sum -c SHA256SUMS` holds beside them wherever they are published.
RELEASE_FILES := package/kartyas_$(VERSION)_*.deb package/kartyas-dbgsym_$(VERSION)_*.deb \
	package-windows/kartyas-$(VERSION)-windows-x86_64.zip \
	package-windows/kartyas-$(VERSION)-windows-x86_64-debug.zip web/kartyas-$(VERSION)-web.zip \
	kartyas-$(VERSION).tar.gz
release: packages dist
	@rm -rf build/release
	@mkdir -p build/release
	@cd build && cp $(RELEASE_FILES) release/
	@cd build/release && sha256sum $(notdir $(RELEASE_FILES)) >SHA256SUMS
	@cat build/release/SHA256SUMS

# The release, unpacked and run; the Debian packages linted; every version the same. Then the
# Debian package as a distribution may build it, with the C++ run-time as shared libraries.
test-packages: release
	@bash tests/package/package_test.sh build/release
	@echo "== the Debian package with the C++ run-time shared"
	@cmake --preset package -B build/package-shared -DKARTYAS_STATIC_CXX_RUNTIME=OFF >/dev/null
	@cmake --build build/package-shared
	@cd build/package-shared && cpack >/dev/null
	@bash tests/package/shared_runtime_test.sh build/package-shared
	@echo "== the release tarball built and tested by dpkg-buildpackage with dh, offline"
	@bash tests/package/debian_build_test.sh build/release/kartyas-$(VERSION).tar.gz

# Each package built twice, in other folders, at other times, under another umask, locale and
# time zone: the same bytes.
test-reproducible:
	@bash tests/package/reproducible_test.sh

# build/kartyas-<version>.tar.gz: the source of the last commit, reproducible.
dist:
	@mkdir -p build
	@git archive --format=tar --prefix=kartyas-$(VERSION)/ HEAD | gzip -9n >build/kartyas-$(VERSION).tar.gz
	@echo build/kartyas-$(VERSION).tar.gz

clean:
	rm -rf build
