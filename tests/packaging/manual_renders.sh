#!/bin/sh
# The built manual page renders with man(1), without a warning from groff,
# plain and gzipped as it is installed, and holds its sections.
#   manual_renders.sh PAGE
# Exit 77 (skipped) when there is no page (scdoc was not found) or no man.
page=$1
if [ -z "$page" ]; then
    echo "SKIP: scdoc was not found, so there is no manual page"
    exit 77
fi
if ! command -v man >/dev/null 2>&1; then
    echo "SKIP: man is not installed"
    exit 77
fi
status=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for file in "$page" "$page.gz"; do
    [ -f "$file" ] || { [ "$file" = "$page.gz" ] && continue; echo "FAIL: $file is missing"; exit 1; }
    if ! LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$file" >"$out" 2>"$err"; then
        echo "FAIL: man -l $file ended with an error:"; cat "$err"; status=1; continue
    fi
    if [ -s "$err" ]; then
        echo "FAIL: man -l $file warns:"; cat "$err"; status=1
    fi
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "THE SCREEN" MENUS COMMANDS "EXIT STATUS" FILES \
        ENVIRONMENT "   vurnzem verify" "   vurnzem export, vurnzem import" "   vurnzem extract"; do
        grep -q "^$heading\$" "$out" || { echo "FAIL: man -l $file shows no heading \"$heading\""; status=1; }
    done
done
[ $status -eq 0 ] && echo "the manual page renders"
exit $status
