# Shared by ./test and ./quillon: configuring, building, running in the right place and the
# virtual display. Building works in the current folder (the repository's root); the rest
# also from elsewhere.
quil_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The deliverables are 32-bit (win32); the same code is also built and tested as 64-bit
# (win64), which keeps it clean of pointer truncation and finds what only one of the two
# compilers reports.
toolchain_of() {
    case "$1" in
    win32) echo cmake/toolchain-i686.cmake ;;
    win64) echo cmake/toolchain-x86_64.cmake ;;
    *) echo "unknown architecture $1" >&2; return 1 ;;
    esac
}

configure_and_build() {
    local name="$1" dir="build/$1"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$name")" >/dev/null
    fi
    echo "build: $name"
    cmake --build "$dir"
}

# run_for ARCH COMMAND [ARGS...]: runs COMMAND with the project's Wine prefix of ARCH, and
# for win32 where 32-bit programs run (scripts/in-emulator).
run_for() {
    local arch="$1"; shift
    local place=()
    if [ "$arch" = win32 ]; then place=("$quil_root/scripts/in-emulator"); fi
    QUILLON_WINEPREFIX="$quil_root/build/wineprefix-$arch" "${place[@]}" "$@"
}

# Starts the Wine server of the project's prefix for ARCH and Wine's own services, to stay
# until stop_wine. Otherwise every program that finds none running starts them again (seconds
# under the emulator), and they inherit that program's output, which makes CTest wait for
# them before it counts the program as finished.
start_wine() {
    local arch="$1"
    WINEPREFIX="$quil_root/build/wineprefix-$arch" run_for "$arch" wineserver --persistent 2>/dev/null || true
    run_for "$arch" "$quil_root/scripts/wine-run" "$arch" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Stops the Wine server of the project's prefix for ARCH and everything it still runs.
stop_wine() {
    local arch="$1"
    if [ -f "$quil_root/build/wineprefix-$arch/system.reg" ]; then
        WINEPREFIX="$quil_root/build/wineprefix-$arch" run_for "$arch" wineserver -k 2>/dev/null || true
    fi
}

winepath_of() {
    echo "Z:$(echo "$1" | tr / '\\')"
}

# Starts Xvfb on a free display unless one is already given (stop_all stops it).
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
    local waited=0
    while [ ! -e "/tmp/.X11-unix/X$n" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ $waited -gt 100 ]; then echo "Xvfb did not start on :$n" >&2; exit 1; fi
    done
    export DISPLAY=":$n"
}

# Stops what the calling script started: the Wine servers of the project's prefixes and Xvfb.
# Scripts set it as their EXIT trap, so it runs however they end.
stop_all() {
    stop_wine win32
    stop_wine win64
    if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
