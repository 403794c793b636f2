#!/usr/bin/env bash
# The Debian package CPack makes: its name, version and Depends (the
# libraries the program links, libncursesw6 among them), every file under
# /usr where the install rules put it, a program that runs from it, and
# dependencies this system's apt can satisfy.
#   package_test.sh BUILD_DIR MAN_PAGE
# Exit 77 (skipped) without cpack or dpkg-deb.
set -u
build=$1
page=$2
for tool in cpack dpkg-deb; do
    command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack"
    exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls -la "$work/out"; echo "FAIL: not one .deb made"; exit 1; }
deb=${debs[0]}

version=$("$build/vurnzem" --version | sed 's/^vurnzem //')
arch=$(dpkg --print-architecture 2>/dev/null || echo amd64)
[ "$(basename "$deb")" = "vurnzem_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = vurnzem ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version), the program says $version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*$//')
for lib in libncursesw6 libtinfo6 libstdc++6 libc6; do
    echo "$names" | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/vurnzem ./usr/share/bash-completion/completions/vurnzem \
    ./usr/share/doc/vurnzem/examples/DEMO.LIB ./usr/share/doc/vurnzem/README.md \
    ./usr/share/vurnzem/verify_merge.py; do
    echo "$contents" | grep -qx -- "$f" || fail "the package lacks $f"
done
if [ -n "$page" ]; then
    echo "$contents" | grep -qx ./usr/share/man/man1/vurnzem.1.gz || fail "the package lacks the manual page"
fi
outside=$(echo "$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/vurnzem" --version >/dev/null 2>&1 || fail "the packaged program does not run"

# apt, told to install it, finds every dependency on this system (a
# simulation: nothing is installed).
if command -v apt-get >/dev/null 2>&1; then
    sim=$(apt-get -s -o Debug::NoLocking=1 install "$deb" 2>&1)
    echo "$sim" | grep -q "^Inst vurnzem " || fail "apt-get would not install it:
$sim"
fi

if [ $failures -gt 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
echo "$(basename "$deb"): Depends: $depends"
