#!/usr/bin/env bash
# The install rules put every file where a user looks for it, under a prefix
# and under DESTDIR, nothing of the build or the sources besides; the manual
# page is found by man and the completion by bash-completion from there; the
# uninstall script takes away all that the install listed in
# install_manifest.txt and the program's own folders, and leaves the rest.
#   install_test.sh BUILD_DIR MAN_PAGE
# MAN_PAGE is empty when scdoc was not found: the page is then not looked for.
set -u
build=$1
page=$2
work=$(mktemp -d)
manifest=$build/install_manifest.txt
# A "make install" of the user's own keeps its manifest, for its uninstall.
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.kept"
restore() {
    if [ -f "$work/manifest.kept" ]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap restore EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Under DESTDIR with the prefix a distribution uses.
root=$work/root
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install under DESTDIR"
    exit 1
fi
usr=$root/usr
expected="bin/vurnzem
share/bash-completion/completions/vurnzem
share/doc/vurnzem/README.md
share/doc/vurnzem/cluster.md
share/doc/vurnzem/examples/DEMO.LIB
share/doc/vurnzem/examples/SURVEY.ZEM
share/doc/vurnzem/examples/WX.ZEM
share/doc/vurnzem/mapping.md
share/doc/vurnzem/verify.schema.json
share/vurnzem/verify_many.sh
share/vurnzem/verify_merge.py
share/vurnzem/verify_split.sh"
[ -n "$page" ] && expected="$expected
share/man/man1/vurnzem.1.gz"
expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
found=$(cd "$usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the files installed differ from those expected:
$(diff <(echo "$expected") <(echo "$found"))"
[ -z "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside the prefix: $(ls "$root")"

[ -x "$usr/bin/vurnzem" ] || fail "bin/vurnzem is not executable"
[ "$("$usr/bin/vurnzem" --version)" = "$("$build/vurnzem" --version)" ] || fail "the installed program is not the one built"
for script in verify_many.sh verify_merge.py verify_split.sh; do
    [ -x "$usr/share/vurnzem/$script" ] || fail "share/vurnzem/$script is not executable"
done
cmp -s "$usr/share/doc/vurnzem/examples/DEMO.LIB" "$(dirname "$0")/../../examples/DEMO.LIB" ||
    fail "the demo library is not the one of examples/"
# The manifest lists the files under the prefix, without DESTDIR.
while IFS= read -r f || [ -n "$f" ]; do
    case $f in /usr/*) ;; *) fail "install_manifest.txt lists $f, outside the prefix" ;; esac
    [ -e "$root$f" ] || fail "install_manifest.txt lists $f, which is not there under DESTDIR"
done <"$manifest"
[ "$(grep -c . "$manifest")" -eq "$(echo "$expected" | grep -c .)" ] || fail "install_manifest.txt does not list every file"

# man finds the page through MANPATH, and shows it.
if [ -n "$page" ] && command -v man >/dev/null 2>&1; then
    where=$(MANPATH=$usr/share/man man -w vurnzem 2>&1)
    [ "$where" = "$usr/share/man/man1/vurnzem.1.gz" ] || fail "man -w vurnzem gives \"$where\""
    MANPATH=$usr/share/man MANWIDTH=80 LC_ALL=C.UTF-8 man vurnzem 2>&1 | grep -q "vurnzem verify" ||
        fail "man vurnzem does not show the page"
fi

# bash-completion loads the completion by the program's name from the data
# folder it is installed in.
bc=/usr/share/bash-completion/bash_completion
if [ -r "$bc" ]; then
    got=$(XDG_DATA_DIRS=$usr/share bash -c ". '$bc'; __load_completion vurnzem; complete -p vurnzem" 2>&1)
    [ "$got" = "complete -F _vurnzem vurnzem" ] || fail "bash-completion does not load the completion: $got"
fi

# Uninstall: every file listed goes, the program's own folders go, the
# folders every program shares stay.
if ! DESTDIR=$root cmake -DMANIFEST="$manifest" -P "$build/cmake_uninstall.cmake" >"$work/uninstall.log" 2>&1; then
    cat "$work/uninstall.log"
    fail "the uninstall script failed"
fi
left=$(find "$root" -type f -o -type l)
[ -z "$left" ] || fail "files left after uninstall: $left"
own=$(find "$root" -type d -name '*vurnzem*')
[ -z "$own" ] || fail "folders of the program left after uninstall: $own"
[ -d "$usr/bin" ] || fail "uninstall removed the shared folder bin"
# A second uninstall finds nothing to do and does not fail.
DESTDIR=$root cmake -DMANIFEST="$manifest" -P "$build/cmake_uninstall.cmake" >/dev/null 2>&1 ||
    fail "a second uninstall failed"

# Under a prefix alone, as "make install PREFIX=..." does it: the program
# runs from there and finds nothing of the build.
prefix=$work/local
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    "$prefix/bin/vurnzem" verify --lib "$prefix/share/doc/vurnzem/examples/DEMO.LIB" --defn WX \
        "$prefix/share/doc/vurnzem/examples/WX.ZEM" >"$work/verify.out" 2>&1
    status=$?
    # WX.ZEM belongs to the definition WX of the demo and verifies clean.
    [ $status -eq 0 ] || { cat "$work/verify.out"; fail "the installed demo does not verify clean (status $status)"; }
else
    cat "$work/install.log"
    fail "cmake --install --prefix"
fi

if [ $failures -gt 0 ]; then
    echo "$failures fault(s)"
    exit 1
fi
echo "installed, found and uninstalled as expected"
