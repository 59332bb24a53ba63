# Horalux: build, test and run the screen saver.
#   make run     installs what is missing, builds, runs the saver under Wine
#   make test    installs what is missing, builds everything, runs every test
#   make build   builds build/win32/horalux.scr and the native tree
#   make installer  builds build/win32/horalux-setup.exe
#   make sign    signs both into build/signed (SIGN_PKCS12=..., or SIGN_CERT=... SIGN_KEY=...)
#   make release writes build/release: setup, portable zip, SHA256SUMS, notes, winget
#                and Scoop manifests (RELEASE_URL=https://... the web folder they will
#                be downloaded from, PROJECT_URL=https://... the project's page);
#                signed when a certificate is given as for make sign
#   make fuzz    builds the fuzz targets and runs each FUZZ_SECONDS (default 60)
#   make soak    runs the saver MINUTES (default 30; SIZE, DPI) and fails if its memory grows
#   make format  formats the C++ of src/, tests/ and tools/mapgen as .clang-format has it
.PHONY: all deps build native win32 test run bench clean installer sign release fuzz soak format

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

# Authenticode signing (tools/sign.sh); without a certificate it says what
# users will see. Passed through the environment, never on a command line;
# the password only as a file (SIGN_PASS) or in the environment of make
# itself (SIGN_PASSWORD, e.g. a CI secret).
SIGN_PKCS12 ?=
SIGN_CERT ?=
SIGN_KEY ?=
SIGN_PASS ?=
SIGN_TIMESTAMP ?=
SIGN_CAFILE ?=
export SIGN_PKCS12 SIGN_CERT SIGN_KEY SIGN_PASS SIGN_TIMESTAMP SIGN_CAFILE
VERSION = ${shell sed -n 's/^project(Horalux VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt}
sign: installer
	bash tools/sign.sh build/signed $(WIN32)/horalux.scr $(WIN32)/src/app/horalux.ico $(VERSION) $(MAP)

# The files of a release, from the build as it stands.
# Passed through the environment, so that the shell never parses them.
RELEASE_URL ?=
PROJECT_URL ?=
export RELEASE_URL PROJECT_URL
release: installer
	bash tools/release.sh build/release $(VERSION) $(WIN32)/horalux.scr $(WIN32)/src/app/horalux.ico $(MAP)

bench: build
	bash tools/bench.sh

FUZZ_SECONDS ?= 60
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash tools/fuzz.sh

soak: build
	$(if $(MINUTES),MINUTES=$(MINUTES)) bash tools/soak.sh

# The files the lint test checks; tools/format.sh --list names them.
format:
	bash tools/format.sh

clean:
	rm -rf build
