# The two commands of the README: `make run` plays, `make test` tests. Each does its own set-up.
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench clean screenshots web web-run serve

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
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS) --target test_hand_over
	ctest --test-dir build/tsan -R '^HandOver\.' --output-on-failure

# The benchmarks, the window probe (bench_window_probe, under an Xvfb of its own) among them.
bench: deps web
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; $$b; done
	@echo "== the web page's weight"
	node bench/web/page_weight.mjs build/web build/emscripten/app/page/zefpilot.js.symbols
	@echo "== the web page's budgets in chromium"
	node bench/web/bench_page.mjs build/web
	@echo "== ten cold starts on two cores"
	taskset -c 0,1 node bench/web/cold_start.mjs build/web

# The web page, in build/web, and zipped for game portals: the native build's tools render the fonts and
# the icons, emscripten the rest.
web: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target fontgen zef_icons
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)
	@echo "The page is in build/web: serve it with 'make web-run' or any static web server;"
	@echo "build/web/zefpilot-web.zip holds it for game portals."

WEB_PORT ?= 8000
web-run: web
	@echo "Serving build/web at http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server -d build/web --bind 127.0.0.1 $(WEB_PORT)

# Everyone's hall of fame with the page, at zefpilot-server's own default address (127.0.0.1:8080), its
# database in the data folder: what `make run` is to the game.
serve: web
	@cmake --build --preset default -j $(JOBS) --target zefpilot-server
	build/default/server/zefpilot-server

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

# The fuzzers, FUZZ_SECONDS each on every core (libFuzzer's fork mode, JOBS processes), on a scratch copy of
# the committed seeds; findings go to build/fuzz/findings.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := line_input turtle script replay_link
.PHONY: fuzz soak monkey
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DZEF_FUZZ=ON -DZEF_WERROR=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@status=0; for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/findings; \
	  cp tests/fuzz/corpus/$$t/* build/fuzz/corpus/$$t/; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s on $(JOBS) processes (log: build/fuzz/fuzz_$$t.log)"; \
	  if build/fuzz/tests/fuzz/fuzz_$$t -fork=$(JOBS) -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=20 \
	       -dict=tests/fuzz/$$t.dict -artifact_prefix=build/fuzz/findings/$$t- \
	       build/fuzz/corpus/$$t >build/fuzz/fuzz_$$t.log 2>&1; then \
	    grep -E '^#[0-9]+: cov:' build/fuzz/fuzz_$$t.log | tail -n 1; \
	  else \
	    tail -30 build/fuzz/fuzz_$$t.log; status=1; \
	  fi; \
	done; exit $$status

# N random whole games on the sanitizer build, from a new seed unless SEED is given.
N ?= 200
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target zefpilot soak
	build/asan/tests/soak/soak --games $(N) --jobs $(JOBS) --binary build/asan/app/zefpilot --work build/soak \
	  $(if $(SEED),--seed $(SEED))

# The random player in the page in chromium for MINUTES minutes, from a new seed unless SEED is given;
# the seed is printed, and SEED=S plays the same choices again.
MINUTES ?= 10
monkey: build
	cd tests/web && node monkey.mjs ../../build/default/web ../../build/monkey --minutes $(MINUTES) $(if $(SEED),--seed $(SEED)) \
	  --native ../../build/default/app/zefpilot --symbols ../../build/default/emscripten/app/page/zefpilot.js.symbols
