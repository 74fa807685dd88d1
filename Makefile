# Thin wrapper over the CMake presets: `make run` starts the program, `make test` runs every test.
# The Linux targets use the `default` preset, or `dev` (warnings as errors) in CI (CI set) or with
# `make PRESET=dev ...`; each preset builds in build/<preset>.
.PHONY: run test test-linux test-asan test-windows test-packages windows build install package \
	package-windows clean

PRESET ?= $(if $(CI),dev,default)
BUILD := build/$(PRESET)
WINE ?= /usr/lib/wine/wine64
MINGW := $(shell command -v x86_64-w64-mingw32-g++-posix)
# The Windows tests need mingw-w64 and Wine; KARTYAS_REQUIRE_WINDOWS=1 (CI) makes their absence
# an error instead of a note.
HAVE_WINDOWS_TOOLS := $(if $(and $(MINGW),$(wildcard $(WINE))),yes)

build:
	@test -f $(BUILD)/build.ninja || cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	@./$(BUILD)/app/kartyas

test: test-linux
ifeq ($(HAVE_WINDOWS_TOOLS),yes)
	@$(MAKE) --no-print-directory test-windows
else ifeq ($(KARTYAS_REQUIRE_WINDOWS),1)
	@echo "the Windows tests cannot run: mingw-w64 (g++-mingw-w64-x86-64-posix) or $(WINE) is missing"
	@exit 1
else
	@echo "== Windows tests left out: mingw-w64 (g++-mingw-w64-x86-64-posix) or wine64 is not installed"
endif

test-linux: build
	@ctest --preset $(PRESET)

test-asan:
	@cmake --workflow --preset asan

# kartyas.exe and the test suite, cross-built with mingw-w64.
windows:
	@test -f build/windows/build.ninja || cmake --preset windows >/dev/null
	@cmake --build --preset windows

# The suite under Wine, then kartyas.exe against the Linux program in a terminal.
test-windows: windows build
	@echo "== Windows: the test suite under Wine"
	@ctest --preset windows --no-tests=error -j2
	@echo "== Windows: kartyas.exe under Wine"
	@bash tests/windows/wine_test.sh build/windows/app/kartyas.exe $(BUILD)/app/kartyas

# Installs the program, its manual page and its license terms under PREFIX (DESTDIR works too).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# build/<preset>/kartyas_<version>_<arch>.deb
package: build
	@cd $(BUILD) && cpack

# build/windows/kartyas-<version>-windows-x86_64.zip
package-windows: windows
	@cd build/windows && cpack

# Both packages, unpacked and run; the Debian package linted.
test-packages: package package-windows
	@bash tests/package/package_test.sh $(BUILD)/kartyas_*.deb \
		build/windows/kartyas-*-windows-x86_64.zip

clean:
	rm -rf build
