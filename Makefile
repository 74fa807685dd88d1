# Thin wrapper over the CMake presets: `make run` starts the program, `make test` runs every test.
# In CI (CI set) warnings are errors; `make WERROR=ON test` does the same anywhere.
.PHONY: run test test-asan build clean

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

clean:
	rm -rf build
