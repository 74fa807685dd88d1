# Thin wrapper over the CMake presets: `make run` starts the program, `make test` runs every test.
# In CI (CI set) warnings are errors; `make WERROR=ON test` does the same anywhere.
.PHONY: run test test-asan test-windows windows build clean

WERROR ?= $(if $(CI),ON,OFF)

build:
	@test -f build/default/build.ninja || cmake --preset default >/dev/null
	@cmake --build --preset default

run: build
	@./build/default/app/kartyas

test:
	@cmake --preset default -DKARTYAS_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset default
	@ctest --preset default

test-asan:
	@cmake --workflow --preset asan

# kartyas.exe, cross-built with mingw-w64.
windows:
	@test -f build/windows/build.ninja || cmake --preset windows >/dev/null
	@cmake --build --preset windows

# kartyas.exe under Wine against the Linux program; needs mingw-w64, wine64 and tmux.
test-windows: windows build
	@bash tests/windows/wine_test.sh build/windows/app/kartyas.exe build/default/app/kartyas

clean:
	rm -rf build
