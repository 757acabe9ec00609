# The two commands of the README.
.PHONY: run test

run:
	bash scripts/install-deps.sh
	cmake --preset dev
	cmake --build --preset dev
	./build/dev/src/app/tamrix

test:
	bash scripts/install-deps.sh
	cmake --preset ci
	cmake --build --preset ci
	bash scripts/run-tests.sh build/ci
