# Shared by ./test and ./quillon: configuring, building and the virtual display.

# The deliverables are 32-bit. Where this machine cannot run 32-bit programs, a 64-bit
# build of the same code is what runs the tests.
build_all() {
    configure_and_build win32 cmake/toolchain-i686.cmake
    if [ "$(scripts/test-arch)" = win64 ]; then
        configure_and_build win64 cmake/toolchain-x86_64.cmake
    fi
}

configure_and_build() {
    local name="$1" toolchain="$2" dir="build/$1"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
    fi
    echo "build: $name"
    cmake --build "$dir"
}

runnable_build_dir() {
    echo "build/$(scripts/test-arch)"
}

winepath_of() {
    echo "Z:$(echo "$1" | tr / '\\')"
}

# Starts Xvfb on a free display unless one is already given, and stops it (and the Wine
# server of the project's prefix) when the calling script ends, however it ends.
start_xvfb() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${QUILLON_OWN_DISPLAY:-}" ]; then
        return 0
    fi
    local n
    for n in $(seq 91 150); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap stop_xvfb EXIT
    local waited=0
    while [ ! -e "/tmp/.X11-unix/X$n" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ $waited -gt 100 ]; then echo "Xvfb did not start on :$n" >&2; exit 1; fi
    done
    export DISPLAY=":$n"
}

stop_xvfb() {
    local arch
    arch="$(scripts/test-arch)"
    WINEPREFIX="$PWD/build/wineprefix-$arch" wineserver -k 2>/dev/null || true
    if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
