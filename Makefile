# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: run test build build-asan clean

build:
	cmake --preset default >/dev/null
	cmake --build --preset default

build-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan

run: build
	./build/selfshow

test: build build-asan
	ctest --preset default
	ctest --preset asan

clean:
	rm -rf build build-asan
