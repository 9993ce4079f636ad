# Set-up, build, run and test on Debian 12. Every target installs the packages it
# needs first, so a fresh machine only needs `make run` or `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
PACKAGES = cmake g++ make pkg-config dpkg-dev \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-tools-dev qt6-webengine-dev qt6-charts-dev libgl-dev \
  libsqlite3-dev sqlite3 libgumbo-dev libsodium-dev libcpp-httplib-dev libssl-dev \
  nlohmann-json3-dev libbenchmark-dev fonts-noto-cjk qt6-translations-l10n xvfb xauth

# WERROR=ON treats warnings as errors.
WERROR ?= OFF

.PHONY: deps configure build run test bench demo screenshots check package check-package clean \
  deps-windows windows check-windows

deps:
	@sh tools/install-deps.sh $(PACKAGES)

# Each long step prints its wall time (tools/timed.sh); .ci/run sums them up.
TIMED = sh "$(CURDIR)/tools/timed.sh"

# ccache where present speeds up repeated builds; a machine without it builds as before.
CCACHE = $$(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# One build serves the program, the tests and the package: RelWithDebInfo with Debian's
# hardening flags and prefix /usr, so `make package` packs this very build.
HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUISUN_WERROR=$(WERROR) \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(HARDENING) dpkg-buildflags --get CXXFLAGS) $$($(HARDENING) dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(HARDENING) dpkg-buildflags --get LDFLAGS)" \
	  $(CCACHE)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	$(TIMED) "test build" cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/cuisun ]; then $(BUILD)/bin/cuisun; else $(BUILD)/bin/cuisun-cli --help; fi

test: build
	cd $(BUILD) && $(TIMED) "tests" ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# The local stand-in for the maker's service and the public sites; prints its addresses.
DEMO_PORT ?= 18080
demo: build
	$(BUILD)/bin/cuisun-demo-service --port $(DEMO_PORT)

# The README's pictures: the real program on its demo service under Xvfb, driven
# through its windows; PNGs into docs/images/. Run by hand whenever the look changes.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target cuisun cuisun-demo-service cuisun_screenshot_driver
	python3 tools/screenshots.py $(BUILD) --out docs/images

# Deeper checks in a build folder of their own: the whole test suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzzer for a fixed time.
CHECK_BUILD ?= build-check
CHECK_PACKAGES = clang libclang-rt-14-dev python3
FUZZ_SECONDS ?= 60
check: deps
	@sh tools/install-deps.sh $(CHECK_PACKAGES)
	CC=clang CXX=clang++ cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DCUISUN_SANITIZE=ON -DCUISUN_FUZZ=ON \
	  -DCUISUN_WEBENGINE=OFF -DCUISUN_BUILD_BENCH=OFF $(CCACHE)
	$(TIMED) "check build" cmake --build $(CHECK_BUILD) -j $(JOBS)
	cd $(CHECK_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 $(TIMED) "check tests" ctest --output-on-failure -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) sh tools/run-fuzzers.sh $(CHECK_BUILD)
	$(MAKE) check-package

# The Debian package, packed by CPack from the build in $(BUILD) (made first if there
# is none); CPack strips the programs. The .deb lands in $(PACKAGE_BUILD)/.
PACKAGE_BUILD ?= build-package
PACKAGE_PACKAGES = dpkg-dev file
package: configure
	@sh tools/install-deps.sh $(PACKAGE_PACKAGES)
	$(TIMED) "package build" sh -c 'cmake --build $(BUILD) -j $(JOBS) && cd $(BUILD) && cpack -B "$(abspath $(PACKAGE_BUILD))"'

# The package's checks: lintian, menu entry, metadata, file list, manual pages,
# completion, and the programs run from the package unpacked into a scratch folder.
PACKAGE_CHECK_PACKAGES = lintian desktop-file-utils appstream groff man-db bash-completion
check-package: package
	@sh tools/install-deps.sh $(PACKAGE_CHECK_PACKAGES)
	$(TIMED) "package checks" sh tools/check-package.sh $(PACKAGE_BUILD)

# Windows: cross-built with Debian's mingw-w64 against one prefix of the libraries (Qt, SQLite,
# libsodium, gumbo, cpp-httplib), itself built from Debian's source packages by
# tools/windows/build-mingw-deps.sh; WINDOWS_DEPS=FILE.tar.xz unpacks a packed prefix instead.
# Ends with the portable zip and the installer in $(WIN_BUILD)/.
WIN_BUILD ?= build-win
WINDOWS_DEPS ?=
WIN_PREFIX = $(CURDIR)/$(WIN_BUILD)/mingw-deps
VERSION := $(shell grep -m1 -o 'cuisun VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
WINDOWS_PACKAGES = g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  mingw-w64-tools cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n \
  wine wine64 nsis xvfb xauth x11-utils procps sqlite3 zip unzip xz-utils fonts-noto-cjk fonts-dejavu-core
deps-windows:
	@sh tools/install-deps.sh $(WINDOWS_PACKAGES)

$(WIN_PREFIX)/bin/qt-cmake: | deps-windows
	mkdir -p $(WIN_BUILD)
	@if [ -n "$(WINDOWS_DEPS)" ]; then \
	  echo "Unpacking $(WINDOWS_DEPS)"; tar -C $(WIN_BUILD) -xJf "$(WINDOWS_DEPS)"; \
	else \
	  $(TIMED) "windows libraries" bash tools/windows/build-mingw-deps.sh $(WIN_BUILD)/deps-work $(WIN_BUILD)/mingw-deps.tar.xz \
	    && tar -C $(WIN_BUILD) -xJf $(WIN_BUILD)/mingw-deps.tar.xz; \
	fi
	touch $@

$(WIN_BUILD)/build.ninja: | $(WIN_PREFIX)/bin/qt-cmake
	$(WIN_PREFIX)/bin/qt-cmake -G Ninja -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCUISUN_WERROR=$(WERROR) -DCUISUN_WEBENGINE=OFF -DCUISUN_BUILD_BENCH=OFF $(CCACHE)

windows: deps-windows $(WIN_BUILD)/build.ninja
	$(TIMED) "windows build" cmake --build $(WIN_BUILD) -j $(JOBS)
	sh tools/windows/deploy.sh $(WIN_BUILD)/bin $(WIN_PREFIX)
	$(TIMED) "windows packages" sh tools/windows/package.sh $(WIN_BUILD) $(WIN_PREFIX) $(VERSION)

# Every test program under Wine through CTest, the recorded command-line runs byte for byte,
# the program started under Xvfb, and the installer installed and removed again.
check-windows: windows
	cd $(WIN_BUILD) && $(TIMED) "windows tests" ctest --output-on-failure -j $(JOBS)
	$(TIMED) "windows checks" sh tools/windows/check.sh $(WIN_BUILD) $(VERSION)

clean:
	rm -rf $(BUILD) $(CHECK_BUILD) $(PACKAGE_BUILD) $(WIN_BUILD)
