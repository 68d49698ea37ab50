# The two commands of the README: `make run` plays, `make test` tests. Each does its own set-up.
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench clean screenshots

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	build/default/app/zefpilot

test: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build

# The README's pictures, from headless snaps.
screenshots: build
	@rm -rf build/screenshots && mkdir -p build/screenshots docs/screenshots
	build/default/app/zefpilot --script scripts/screenshots/menu.zs --out build/screenshots/menu
	build/default/app/zefpilot --script scripts/screenshots/flight.zs --out build/screenshots/flight
	cp build/screenshots/menu/menu.png build/screenshots/menu/instructions.png docs/screenshots/
	cp build/screenshots/menu/screen.png docs/screenshots/farewell.png
	cd build/screenshots/flight && cp title.png signin.png lasers.png crash.png crashed.png debriefing.png credits.png ../../../docs/screenshots/
