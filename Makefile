# Horalux: build, test and run the screen saver.
#   make run     installs what is missing, builds, runs the saver under Wine
#   make test    installs what is missing, builds everything, runs every test
#   make build   builds build/win32/horalux.scr and the native tree
#   make installer  builds build/win32/horalux-setup.exe
#   make sign    signs both into build/signed (SIGN_CERT=... SIGN_KEY=...)
#   make release writes build/release: setup, portable zip, SHA256SUMS, winget manifests
#                (RELEASE_URL=https://... the web folder they will be downloaded from)
#   make fuzz    builds the fuzz targets and runs each FUZZ_SECONDS (default 60)
#   make soak    runs the saver MINUTES (default 30; SIZE, DPI) and fails if its memory grows
.PHONY: all deps build native win32 test run bench clean installer sign release fuzz soak

JOBS ?= $(shell nproc)
ARGS ?= /s
NATIVE := build/native
WIN32 := build/win32
MAP := build/map/horalux-map.bmp
DEPS_STAMP := build/.deps-ok

all: build

deps:
	@bash tools/deps.sh

$(NATIVE)/CMakeCache.txt:
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(WIN32)/CMakeCache.txt:
	cmake -S . -B $(WIN32) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DHORALUX_MAP_BMP=$(abspath $(MAP))

native: $(NATIVE)/CMakeCache.txt
	cmake --build $(NATIVE) -j $(JOBS)

# The map picture is drawn by a native tool and embedded in the Windows build.
win32: native $(WIN32)/CMakeCache.txt
	cmake --build $(WIN32) -j $(JOBS)

build: deps win32

test: build
	bash tools/test.sh

run: build
	bash tools/run.sh $(ARGS)

installer: build
	cmake --build $(WIN32) --target installer

# Authenticode signing; without a certificate it says what users will see.
SIGN_CERT ?=
SIGN_KEY ?=
SIGN_PASS ?=
SIGN_TIMESTAMP ?=
VERSION = ${shell sed -n 's/^project(Horalux VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}
sign: installer
	SIGN_CERT="$(SIGN_CERT)" SIGN_KEY="$(SIGN_KEY)" SIGN_PASS="$(SIGN_PASS)" \
	  SIGN_TIMESTAMP="$(SIGN_TIMESTAMP)" \
	  bash tools/sign.sh build/signed $(WIN32)/horalux.scr $(WIN32)/src/app/horalux.ico $(VERSION) $(MAP)

# The files of a release, from the build as it stands.
# Passed through the environment, so that the shell never parses it.
RELEASE_URL ?=
export RELEASE_URL
release: installer
	bash tools/release.sh build/release $(VERSION) $(WIN32)/horalux.scr $(WIN32)/horalux-setup.exe

bench: build
	bash tools/bench.sh

FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash tools/fuzz.sh

soak: build
	$(if $(MINUTES),MINUTES=$(MINUTES)) bash tools/soak.sh

clean:
	rm -rf build
