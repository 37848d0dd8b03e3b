# What ./run, ./test and ./bench share. They source it.

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

listed_packages() {
    sed -e 's/#.*//' -e '/^\s*$/d' "$root/packages.txt"
}

# install_missing PACKAGE...
install_missing() {
    local package missing=() sudo=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    if ! grep -qs '^VERSION_CODENAME=bookworm' /etc/os-release; then
        echo "This is not Debian 12, so nothing is installed for you. These Debian packages were not found:" >&2
        echo "  ${missing[*]}" >&2
        echo "Install what corresponds to them, then run this again with BUBBLE_SKIP_PACKAGES=1." >&2
        exit 1
    fi
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "These Debian packages are missing, and installing them needs root, which sudo would give, but there" >&2
            echo "is no sudo here. As root, run:" >&2
            echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
            echo "then run this again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    if ! "${sudo[@]}" apt-get update ||
        ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
        echo "Installing the packages failed (see above). Install these yourself:" >&2
        echo "  ${missing[*]}" >&2
        echo "then run this again, or with BUBBLE_SKIP_PACKAGES=1 once they are there." >&2
        exit 1
    fi
}

# The disk that a whole build of each preset takes, in GB, rounded up: the checkers' programs are large.
declare -A build_gigabytes=([release]=2 [sanitize]=4 [threads]=7 [fuzz]=1)

# warn_if_short_of_disk PRESET FOLDER: says so before a first build that the disk cannot hold, which would otherwise
# stop deep inside the compiler with "No space left on device".
warn_if_short_of_disk() {
    local need=${build_gigabytes[$1]:-} free
    [[ -n $need ]] || return 0
    mkdir -p "$2"
    # In megabytes: df rounds up, and in gigabytes 0.2 GB free would read as 1.
    free=$(df --output=avail -BM "$2" | tail -1 | tr -dc 0-9)
    ((free >= need * 1024)) && return 0
    free=$((free / 1024)).$((free % 1024 * 10 / 1024))
    echo "A whole $1 build takes about $need GB, and $free GB are free on the disk of $2." >&2
    echo "It may stop with \"No space left on device\": make room first (each preset has a build folder of its own, which" >&2
    echo "can go)." >&2
}

# usage_if_asked ARG...: for -h or --help, prints the opening comment of the script that sourced this, and ends.
usage_if_asked() {
    [[ ${1:-} == -h || ${1:-} == --help ]] || return 0
    sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
    exit 0
}

# prepare PRESET [EXTRA PACKAGE...]: installs what is missing, configures, and sets $build.
prepare() {
    local preset=$1
    shift
    # shellcheck disable=SC2046
    [[ -n ${BUBBLE_SKIP_PACKAGES:-} ]] || install_missing $(listed_packages) "$@"
    build=$root/build
    [[ $preset == release ]] || build=$root/build-$preset
    [[ -f $build/build.ninja ]] || { warn_if_short_of_disk "$preset" "$build" && cmake -S "$root" --preset "$preset"; }
}
