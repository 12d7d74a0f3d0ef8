BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON builds with warnings as errors (CI does).
WERROR ?= OFF
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAL_WERROR=$(WERROR)

.PHONY: all configure test golden test-sanitize test-tsan fuzz fuzz-smoke bench microbench demo install \
	deb zip package windows windows-build format format-check clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The golden files of tests/e2e/golden written anew by the golden tests from
# this build's runs, for a deliberate change of output: check git diff by eye
# before committing; make test then judges the new files as it did the old.
GOLDEN_TESTS = GoldenRuns.WriteExactlyTheCheckedBulletinsAndNothingElse:GoldenRuns.BulletinsShowAsTheCallerSeesThem:TrendBulletin.*
golden: all
	KESTRAL_WRITE_GOLDEN=1 $(BUILD)/kestral_tests --gtest_filter='$(GOLDEN_TESTS)'
	git status --short -- tests/e2e/golden

# The demo BBS: a fresh copy of examples/demo-bbs in $(BUILD)/demo, drive C
# mapped to it, the Wildcat! data files made by make-demo-data, kestral run in
# C:\WC as a sysop's nightly batch would (merging the night into its month of
# traffic history), then the summary and the trend as a caller sees them.
DEMO := $(abspath $(BUILD))/demo
demo: all
	rm -rf $(DEMO)
	cp -R examples/demo-bbs $(DEMO)
	$(BUILD)/make-demo-data examples/demo-bbs.txt $(DEMO)/WC
	cd $(DEMO)/WC && KESTRAL_DRIVES='C=$(DEMO)' WCHOME='C:\WC' $(abspath $(BUILD))/kestral
	$(BUILD)/kestral-view --html $(DEMO)/WC/DISP/BULL5.BBS > $(DEMO)/BULL5.html
	$(BUILD)/kestral-view --trend $(DEMO)/WC/KESTRAL.HIS > $(DEMO)/TREND.html
	$(BUILD)/kestral-view $(DEMO)/WC/DISP/BULL5.BBS
	$(BUILD)/kestral-view $(DEMO)/WC/DISP/TREND.BBS
	@echo
	@echo "(\"Press any key to continue...\" ends a bulletin as a caller meets it;"
	@echo " nothing waits for a key here.)"
	@echo "The bulletins are in $(DEMO)/WC/DISP; show one with"
	@echo "  $(BUILD)/kestral-view FILE    (or open $(DEMO)/BULL5.html)"
	@echo "The month's traffic for the sysop: open $(DEMO)/TREND.html"
	@echo "The night as JSON is $(DEMO)/WC/WWW/TRAFFIC.JSN: feed it to your web page."

# The two programs and their manual pages under $(DESTDIR)$(PREFIX).
PREFIX ?= /usr/local
install: all
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)'

# The Windows programs, cross-built with mingw-w64 into build-windows
# (kestral.exe, kestral-view.exe), and their tests run under wine in a wine
# prefix of the build's own. The wine server is kept for a minute after the
# last program ends, so that each test does not start one anew; a first
# program run at once starts wine's own background programs too, on no
# output of ctest's: those a test started would hold its output open, and
# ctest would wait for them, for as long as the server lives.
WINDOWS_BUILD ?= build-windows
WINE_ENV = WINEPREFIX='$(abspath $(WINDOWS_BUILD))/wine' WINEDEBUG=-all
# A server of this prefix still running (an earlier make within its minute)
# refuses the call: it is kept all the same.
WINE_SERVER_UP = $(WINE_ENV) wineserver -p60 </dev/null >/dev/null 2>&1 || true; \
	$(WINE_ENV) wine cmd /c exit </dev/null >/dev/null 2>&1 || true
windows-build:
	@test -f $(WINDOWS_BUILD)/CMakeCache.txt || cmake -S . -B $(WINDOWS_BUILD) \
		-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE='-O2 -DNDEBUG' \
		-DKESTRAL_WERROR=$(WERROR)
	@# The wine prefix is made once, whole, before anything runs in it.
	@test -f $(WINDOWS_BUILD)/wine/system.reg || { mkdir -p $(WINDOWS_BUILD)/wine && \
		$(WINE_ENV) wineboot --init </dev/null >/dev/null 2>&1 && \
		$(WINE_ENV) wineserver -w; }
	$(WINE_SERVER_UP)
	$(WINE_ENV) cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# On a loaded machine wine itself now and then fails to start a program (it
# ends in a few milliseconds without the program printing a byte), so a test
# that fails here is run once more: a fault of kestral's fails both times, and
# the same tests run natively without a second chance in make test.
windows: windows-build
	@# The build may have outlasted the server's minute.
	$(WINE_SERVER_UP)
	cd $(WINDOWS_BUILD) && $(WINE_ENV) ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

# The Debian package (build/kestral_<version>_amd64.deb), which needs only the
# Linux build; the Windows zip (build-windows/kestral-<version>-win64.zip),
# which needs mingw-w64 and wine; make package makes both.
deb: all
	cd $(BUILD) && cpack -G DEB
	@ls -l $(BUILD)/kestral_*_amd64.deb

zip: windows-build
	cd $(WINDOWS_BUILD) && $(WINE_ENV) cpack -G ZIP
	@ls -l $(WINDOWS_BUILD)/kestral-*-win64.zip

package: deb zip

# The sanitizer and fuzz builds carry line tables only (-g1), all their reports
# need, and the Windows build none: full debug information would make these
# builds, which only test, a good deal slower on a small machine. For the same
# reason they compile the libraries as unity builds (KESTRAL_UNITY_LIBRARIES),
# which a shipped program is not.

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@test -f build-sanitize/CMakeCache.txt || cmake -S . -B build-sanitize \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG='-O0 -g1' \
		-DKESTRAL_SANITIZE=ON -DKESTRAL_UNITY_LIBRARIES=ON -DKESTRAL_WERROR=$(WERROR)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# The tests that run the log passes on worker threads, under ThreadSanitizer:
# the workers and their order, the scans ahead, and whole runs of the program
# (built with it too) with several threads.
TSAN_TESTS ?= AheadWorkers|AheadTraffic|Parallel|LogPasses|EveryLogType|GoldenRuns
test-tsan:
	@test -f build-tsan/CMakeCache.txt || cmake -S . -B build-tsan \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' \
		-DKESTRAL_TSAN=ON -DKESTRAL_UNITY_LIBRARIES=ON -DKESTRAL_WERROR=$(WERROR)
	cmake --build build-tsan -j $(JOBS) --target kestral kestral_tests
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
		ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

# libFuzzer targets of every input the program reads (clang++), in build-fuzz/fuzz/.
fuzz:
	@test -f build-fuzz/CMakeCache.txt || CXX=clang++ cmake -S . -B build-fuzz \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' \
		-DKESTRAL_FUZZ=ON -DBUILD_TESTING=OFF -DKESTRAL_UNITY_LIBRARIES=ON \
		-DKESTRAL_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets

# Each fuzz target for FUZZ_SECONDS from its seed corpus, all at once.
FUZZ_SECONDS ?= 20
fuzz-smoke: fuzz
	tests/fuzz/run_fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# The benchmark: generated logs (cached under $(BUILD)/bench by size and seed),
# whole runs of several shapes against reading the logs' bytes once and twice
# (BENCH_SHAPES_ONLY=1: those alone), a whole run against wc -l at a quarter,
# a half and the full size; writes
# bench/results.md. BENCH_SIZE=256M make bench for a quicker look;
# BENCH_THREADS=N runs kestral on N threads (0: as many as it chooses).
BENCH_SIZE ?= 1G
BENCH_SEED ?= 1
BENCH_REPEAT ?= 5
BENCH_THREADS ?= 0
BENCH_SHAPES_ONLY ?= 0
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestral kestral_bench
	$(BUILD)/kestral_bench --kestral $(BUILD)/kestral --out $(BUILD)/bench \
		--size $(BENCH_SIZE) --seed $(BENCH_SEED) --repeat $(BENCH_REPEAT) \
		--threads $(BENCH_THREADS) --shapes-only $(BENCH_SHAPES_ONLY) \
		--results bench/results.md

# Google Benchmark micro-benchmarks of the line reader.
microbench: configure
	cmake --build $(BUILD) -j $(JOBS) --target kestral_microbench
	$(BUILD)/kestral_microbench

# Every source file in the repository's clang-format style.
FORMAT_FILES = $(shell find src tests bench tools -name '*.cpp' -o -name '*.h' | grep -v /corpus/)
format:
	@clang-format -i $(FORMAT_FILES)
format-check:
	@clang-format --dry-run -Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) build-sanitize build-tsan build-fuzz $(WINDOWS_BUILD)
