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
    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# prepare PRESET [EXTRA PACKAGE...]: installs what is missing, configures, and sets $build.
prepare() {
    local preset=$1
    shift
    # shellcheck disable=SC2046
    [[ -n ${BUBBLE_SKIP_PACKAGES:-} ]] || install_missing $(listed_packages) "$@"
    build=$root/build
    [[ $preset == release ]] || build=$root/build-$preset
    [[ -f $build/build.ninja ]] || cmake -S "$root" --preset "$preset"
}
