#!/usr/bin/env bash
# The bash completion, sourced over bash-completion as an interactive shell
# has it, driven as bash drives it (COMP_WORDS, COMP_CWORD, COMP_LINE,
# COMP_POINT): the commands, their options as each --help lists them, the
# values of the options that take a choice or a name, and file names by kind.
#   completion_test.sh PROGRAM SOURCE_DIR
# Exit 77 (skipped) when bash-completion is not installed.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
bash_completion=${BASH_COMPLETION_SCRIPT:-/usr/share/bash-completion/bash_completion}
if [[ ! -r $bash_completion ]]; then
    echo "SKIP: bash-completion is not installed ($bash_completion)"
    exit 77
fi
# shellcheck disable=SC1090
. "$bash_completion"
# shellcheck disable=SC1091
. "$source_dir/completion/vurnzem.bash"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$source_dir/examples/DEMO.LIB" "$source_dir/examples/SURVEY.ZEM" .
cp SURVEY.ZEM other.zem
printf 'DEFN 1 ST=RECD,RT=HEAD; RT: A4\r\nDEFN 1 ST=RECD,RT=LINE; RT: A4\r\nDEFN 2 ST=RECD,RT=LINE; X: F10.2: \r\nDEFN 3 ST=RECD,RT=LINE; END DEFN\r\n' > Survey.dfn
printf 'record LINE -> LINE\n' > map.txt
mkdir sub

failures=0

# The completions of a command line; the cursor at its end (a line ending in
# a blank completes a new, empty word). Bash breaks words at blanks and
# around "=", as its COMP_WORDBREAKS says.
completions() {
    local line=$1
    COMP_LINE=$line
    COMP_POINT=${#line}
    local spaced=${line//=/ = }
    read -r -a COMP_WORDS <<<"$spaced"
    [[ $line == *" " || $line == *= ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vurnzem vurnzem "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local line=$1 want=$2 got
    got=$(completions "$line")
    if [[ $got != "$want" ]]; then
        echo "FAIL: \"$line\" completes to [$got], expected [$want]"
        failures=$((failures + 1))
    fi
}

# The options a --help lists, sorted, in one line.
help_options() {
    "$program" "$@" --help | grep -E '^  -' | sed -E 's/^ +//; s/  +[^ ].*$//; s/[ ,]+/\n/g' |
        grep -E '^(-[A-Za-z]|--[A-Za-z][A-Za-z0-9-]*)$' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'
}

# Commands and the program's own options at the first word.
expect "vurnzem ex" "export extract"
expect "vurnzem v" "verify"
expect "vurnzem --colours " "classic mono terminal"
expect "vurnzem --colours=m" "mono"

# Each command's options are those its --help lists; so are the program's.
for command in verify export import extract; do
    expect "vurnzem $command -" "$(help_options "$command")"
done
expect "vurnzem -" "$(help_options)"

# The definition first, the data after; case-blind extensions, directories.
expect "vurnzem verify " "Survey.dfn sub"
expect "vurnzem verify Survey.dfn " "SURVEY.ZEM other.zem sub"
expect "vurnzem verify --json -q Survey.dfn SURVEY.ZEM " "SURVEY.ZEM other.zem sub"
# With --lib, every name is a data file; --defn offers the library's definitions.
expect "vurnzem verify --lib " "DEMO.LIB sub"
expect "vurnzem verify --lib DEMO.LIB " "SURVEY.ZEM other.zem sub"
expect "vurnzem verify --lib demo.lib --defn " "SURVEY WX"
expect "vurnzem extract --lib=DEMO.LIB --defn=W" "WX"
expect "vurnzem extract --format " "csv jsonl"
# Where no file of the kind is there, every file.
expect "vurnzem verify m" "map.txt"
expect "vurnzem export --convert Survey.dfn --map " "DEMO.LIB SURVEY.ZEM Survey.dfn map.txt other.zem sub"
expect "vurnzem export --convert-lib DEMO.LIB --convert S" "SURVEY"
expect "vurnzem export Survey.dfn --add " "HEAD LINE"
expect "vurnzem export -o " "SURVEY.ZEM other.zem sub"
# A number takes nothing; neither does the program without a command.
expect "vurnzem verify --max-errors " ""
expect "vurnzem --whole-terminal " ""

if ((failures > 0)); then
    echo "$failures completion(s) wrong"
    exit 1
fi
echo "every completion as expected"
