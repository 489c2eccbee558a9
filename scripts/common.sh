# Set-up steps shared by ./corvane; sourced, not run.

# Debian packages the suite builds, runs and tests with (see README, "Dependencies").
CORVANE_PACKAGES=(
    g++ cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libasound2-dev libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
    xvfb xauth openbox libxtst-dev fonts-wine fonts-urw-base35 fonts-dejavu-core xdg-utils
)

corvane_jobs() { nproc 2>/dev/null || echo 2; }

corvane_install_packages() {
    local missing=()
    local p
    for p in "${CORVANE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "corvane: installing missing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# corvane_build release|test|opt|fuzz
corvane_build() {
    local kind="$1" dir="$here/build/$1"
    local args=(-G Ninja -S "$here" -B "$dir")
    if [ "$kind" = test ]; then
        # Benchmarks are built too, so they keep compiling; they run only by hand.
        args+=(-DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON)
        [ -n "${CI:-}" ] && args+=(-DCORVANE_WERROR=ON)
    elif [ "$kind" = opt ]; then
        # Optimised as a user builds it, without sanitizers: GCC sees a null dereference through
        # an inlined getter only when it optimises, and the sanitizers' own checks hide most of
        # them. The tests' and benchmarks' objects are asked for (where every such warning was),
        # with the libraries they wait for; no program or test is linked or run.
        args+=(-DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON)
        [ -n "${CI:-}" ] && args+=(-DCORVANE_WERROR=ON)
        echo "corvane: compiling the tests optimised in build/$kind"
        cmake "${args[@]}" >/dev/null
        local objects
        mapfile -t objects < <(ninja -C "$dir" -t targets all |
            sed -n 's/^\(\(tests\|bench\)\/[^:]*\.o\): .*/\1/p')
        ninja -C "$dir" -j "$(corvane_jobs)" "${objects[@]}"
        return
    elif [ "$kind" = fuzz ]; then
        # libFuzzer comes with clang: the fuzz targets and the libraries they need, nothing else.
        # Each target runs five seconds, also after a long run set by hand (README, "Fuzzing").
        args+=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON
               -DCORVANE_FUZZ_SECONDS=5)
    else
        args+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TESTS=OFF)
    fi
    echo "corvane: building ($kind) in build/$kind"
    cmake "${args[@]}" >/dev/null
    cmake --build "$dir" -j "$(corvane_jobs)"
}

corvane_sandbox_root() {
    if [ -n "${CORVANE_ROOT:-}" ]; then
        echo "$CORVANE_ROOT"
    else
        echo "${XDG_DATA_HOME:-$HOME/.local/share}/corvane"
    fi
}

# Installs the built programs, data files and demo installation into the sandbox;
# keeps the user's settings and registered installations.
corvane_install_sandbox() {
    local dir="$here/build/$1"
    local root
    root="$(corvane_sandbox_root)"
    echo "corvane: installing the suite into the sandbox $root"
    "$dir/bin/corvane-install" --root "$root" --bin "$dir/bin" --resources "$here/resources"
}

corvane_start_program() {
    local root
    root="$(corvane_sandbox_root)"
    export CORVANE_ROOT="$root"
    local program
    program="$("$here/build/release/bin/corvane-install" --root "$root" --main-program)"
    echo "corvane: starting $program"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "corvane: no display; running under xvfb-run"
        exec xvfb-run -a "$program" "$@"
    fi
    # The preview's window is owned by the editor's window, which needs X11 (XWayland on Wayland).
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
    exec "$program" "$@"
}

# Every C++ file of the tree in the project's .clang-format; a second or two, so it runs first.
corvane_check_format() {
    echo "corvane: checking the format of the C++ files"
    local bad
    bad="$(cd "$here" && git ls-files -z '*.cpp' '*.h' 2>/dev/null \
        | xargs -0 -r -P "$(corvane_jobs)" -n 40 clang-format --dry-run 2>&1 \
        | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
    if [ -n "$bad" ]; then
        echo "corvane: these files are not formatted (clang-format -i FILE):" >&2
        echo "$bad" >&2
        return 1
    fi
}

corvane_run_tests() {
    local dir="$here/build/test"
    echo "corvane: running every test"
    export QT_QPA_PLATFORM=offscreen
    # Tests that need OpenGL or real windows get a display of their own.
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$dir" -j "$(corvane_jobs)" --output-on-failure "$@"
}

# Each fuzz target runs a few seconds on its corpus (build/fuzz/fuzz-data); a crash, sanitizer
# report, leak or hang fails the run and leaves the reproducer in build/fuzz/fuzz-data/artifacts.
corvane_run_fuzz() {
    echo "corvane: running every fuzz target briefly"
    ctest --test-dir "$here/build/fuzz" -j "$(corvane_jobs)" --output-on-failure
}
