# Shared by the scripts of this folder. Leaves the caller in the project's root.
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit

# Installs those of the named Debian packages that are missing.
need_packages() {
    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    if ! { "${as_root[@]}" apt-get update -qq &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >&2; then
        echo "Please install these Debian packages, then try again: ${missing[*]}" >&2
        exit 1
    fi
}

# preset_packages PRESET: prints the Debian packages that building and testing the preset needs.
preset_packages() {
    local linux=(g++ libgtest-dev libgmock-dev libbenchmark-dev libsvm-dev)
    echo cmake ninja-build
    case $1 in
        release | sanitize | threads) echo "${linux[@]}" ;;
        fuzz) echo "${linux[@]}" clang libclang-rt-dev ;;
        windows) echo g++-mingw-w64-x86-64-posix googletest wine wine64 ;;
        *)
            echo "Unknown preset '$1': use release, sanitize, threads, fuzz or windows." >&2
            exit 2
            ;;
    esac
}

# build PRESET [TARGET...]: installs what the preset needs, configures it and builds.
build() {
    local preset=$1 packages
    shift
    packages=$(preset_packages "$preset") || exit
    # shellcheck disable=SC2086 # one package a word
    need_packages $packages
    cmake --preset "$preset" --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" ${1:+--target "$@"}
}

# As build, for a script whose output is its result: the build's lines show only when it fails.
build_quietly() {
    local log
    [[ -d build/$1 ]] || echo "Building; the first time takes a minute or two." >&2
    log=$(set -e; build "$@") || {
        echo "$log" >&2
        exit 1
    }
}
