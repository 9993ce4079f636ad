# Set-up, build, run and test on Debian 12. Every target installs the packages it
# needs first, so a fresh machine only needs `make run` or `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
PACKAGES = cmake g++ make pkg-config \
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-tools-dev qt6-webengine-dev libgl-dev \
  libsqlite3-dev sqlite3 libgumbo-dev libsodium-dev libcpp-httplib-dev libssl-dev \
  nlohmann-json3-dev libbenchmark-dev fonts-noto-cjk qt6-translations-l10n xvfb xauth

.PHONY: deps configure build run test bench demo clean

deps:
	@sh tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/cuisun ]; then $(BUILD)/bin/cuisun; else $(BUILD)/bin/cuisun-cli --help; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

# The local stand-in for the maker's service and the public sites; prints its addresses.
DEMO_PORT ?= 18080
demo: build
	$(BUILD)/bin/cuisun-demo-service --port $(DEMO_PORT)

clean:
	rm -rf $(BUILD)
