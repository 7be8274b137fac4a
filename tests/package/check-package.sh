#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree with CPack and checks what a
# user's apt would see: the control fields, the dependencies found and declared, and the
# files, with the icons drawn in their sizes, a valid desktop entry and software-centre
# metadata, the program's --help and --version, and lintian's verdict.
#   check-package.sh <build folder> <version> <work folder>
# Exit 77 (skipped) when the Debian packaging tools are missing.
set -euo pipefail

build=$1
version=$2
work=$3

# Skipped on a machine without Debian's tools; in CI, which installs them, that is a failure.
for tool in dpkg-deb dpkg-shlibdeps dpkg file lintian appstreamcli desktop-file-validate; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/deps.sh installs it)"
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
done

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack did not make the package"
}

arch=$(dpkg --print-architecture)
debs=("$work"/lumenar_"$version"-*_"$arch".deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no lumenar_${version}-<revision>_${arch}.deb; made: $(cd "$work" && ls ./*.deb 2>/dev/null)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumenar ] || fail "Package: $(field Package)"
[[ "$(field Version)" =~ ^"$version"-[0-9]+$ ]] || fail "Version: $(field Version), not $version-<revision>"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Maintainer)" = "Orvane Software <support@orvane.example>" ] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
[ -n "$(field Section)" ] || fail "no Section"

# Found by dpkg-shlibdeps from the program's libraries, and declared for what it loads.
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libsqlcipher0 \
    libcups2 libc6 libstdc++6 fonts-liberation; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(
    ./usr/bin/lumenar
    ./usr/share/lumenar/help/index.html
    ./usr/share/applications/lumenar.desktop
    ./usr/share/icons/hicolor/scalable/apps/lumenar.svg
    ./usr/share/metainfo/example.orvane.lumenar.metainfo.xml
    ./usr/share/man/man1/lumenar.1.gz
    ./usr/share/doc/lumenar/copyright
    ./usr/share/doc/lumenar/changelog.Debian.gz
    ./usr/share/lintian/overrides/lumenar
)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/lumenar.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing of the tests or benchmarks.
if grep -Eiq 'test|bench|RenderIcon' <<<"$contents"; then
    fail "the package holds build or test files: $(grep -Ei 'test|bench|RenderIcon' <<<"$contents")"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/lumenar.png"
    file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
done
file -b "$root/usr/bin/lumenar" | grep -q "ELF.*stripped" || fail "usr/bin/lumenar: $(file -b "$root/usr/bin/lumenar")"
file -b "$root/usr/bin/lumenar" | grep -q "not stripped" && fail "usr/bin/lumenar is not stripped"
# Every page of the help that a link names is in the package.
for page in $(grep -oh 'href="[a-z]*\.html' "$root/usr/share/lumenar/help/"*.html | sed 's/href="//' | sort -u); do
    [ -f "$root/usr/share/lumenar/help/$page" ] || fail "the help links to $page, which is not installed"
done

desktop-file-validate "$root/usr/share/applications/lumenar.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.orvane.lumenar.metainfo.xml" >"$work/appstream.log" || {
    cat "$work/appstream.log" >&2
    fail "the software-centre metadata is not valid"
}

# The changelog's top entry is the package's version.
top=$(zcat "$root/usr/share/doc/lumenar/changelog.Debian.gz" | sed -n '1s/^lumenar (\([^)]*\)).*/\1/p')
[ "$top" = "$(field Version)" ] || fail "the changelog's top entry is ${top:-missing}, the package $(field Version)"

# --help and --version answer on the terminal with no display to open and touch no file.
home="$work/home"
mkdir -p "$home"
quiet() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$home" XDG_CONFIG_HOME="$home/.config" "$@"; }
for flag in --help -h; do
    help=$(quiet "$root/usr/bin/lumenar" "$flag" 2>"$work/help.err") || fail "lumenar $flag: exit $?: $(cat "$work/help.err")"
    for text in "Usage: lumenar" --help --version --data-folder --program-folder; do
        grep -qF -- "$text" <<<"$help" || fail "lumenar $flag does not show $text: $help"
    done
done
for flag in --version -v; do
    said=$(quiet "$root/usr/bin/lumenar" "$flag" 2>"$work/version.err") || fail "lumenar $flag: exit $?: $(cat "$work/version.err")"
    [ "$said" = "Lumenar $version" ] || fail "lumenar $flag says: $said"
done
[ -z "$(ls -A "$home")" ] || fail "--help or --version wrote files: $(cd "$home" && find . -mindepth 1)"
# Every option the program shows is in its manual page.
page=$(zcat "$root/usr/share/man/man1/lumenar.1.gz")
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "${option//-/\\-}" <<<"$page" || fail "the manual page lacks $option"
done

# No error or warning; each information tag that stays, and each tag the package
# overrides, is explained in the README. A build without optimisation (the test build)
# has no checked buffer calls.
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian finds errors or warnings"
}
readme=$(dirname "$0")/../../README.md
optimised=1
grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$build/CMakeCache.txt" && optimised=0
# The sanitizer build is not hardened (the sanitizers take that place); its package is
# never shipped.
sanitized=0
grep -qx 'LUMENAR_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && sanitized=1
overrides="$root/usr/share/lintian/overrides/lumenar"
for tag in $(sed -n 's/^I: lumenar[^:]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian.log" | sort -u) \
    $(sed -n 's/^lumenar[^:]*: \([a-z0-9-]*\).*/\1/p' "$overrides"); do
    if [ "$tag" = hardening-no-fortify-functions ] && [ $optimised -eq 0 ]; then
        continue
    fi
    if [ "${tag#hardening-}" != "$tag" ] && [ $sanitized -eq 1 ]; then
        continue
    fi
    grep -qF -- "\`$tag\`" "$readme" || {
        cat "$work/lintian.log" >&2
        fail "lintian's $tag is not explained in the README"
    }
done

echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
