# The two commands a newcomer needs: `make run` and `make test`. Each first
# installs the packages this machine lacks (scripts/install-deps).
.PHONY: run test build build-tool build-asan deps-run deps-test clean

deps-run:
	@scripts/install-deps run

deps-test:
	@scripts/install-deps test

build:
	cmake --preset default >/dev/null
	cmake --build --preset default

# The tool alone, with the viewers it carries: what `make run` shows the guide with.
build-tool:
	cmake --preset default >/dev/null
	cmake --build --preset default --target selfshow

build-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan

run: deps-run
	$(MAKE) --no-print-directory build-tool
	./build/selfshow

test: deps-test
	$(MAKE) --no-print-directory build build-asan
	ctest --preset default
	ctest --preset asan

clean:
	rm -rf build build-asan
