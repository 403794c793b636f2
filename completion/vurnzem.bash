# bash completion for vurnzem                                  -*- shell-script -*-
#
# Installed as share/bash-completion/completions/vurnzem, where bash-completion
# loads it the first time "vurnzem" is completed; or sourced by hand:
#   . completion/vurnzem.bash
#
# Completes the commands and their options, the values of the options that
# take a choice (--format, --colours) or a name held in a file (--defn from the
# --lib library, --add from the definition's record types), and file names by
# their kind: .DFN for a definition, .LIB for a library, .ZEM for data, any
# file for a mapping. Extensions match without regard to letter case, as the
# program matches names; where no file of the kind is there, every file is
# offered. Directories are always offered, to go into.

# The options of each command, as its --help lists them; those that take a
# value are listed again in _vurnzem_takes_value.
_vurnzem_options() {
    case $1 in
    '') echo "-h --help --version --keys --colours --whole-terminal" ;;
    verify) echo "-h --help --lib --defn --json --max-errors -j --jobs -q --quiet" ;;
    export | import)
        echo "-h --help -o --output --lib --defn --add --remove --verify-length --verify-formats" \
            "--convert --convert-lib --map -q --quiet"
        ;;
    extract) echo "-h --help --lib --defn --format -o --output -q --quiet" ;;
    esac
}

_vurnzem_takes_value() {
    case $1 in
    --colours | --lib | --defn | --max-errors | -j | --jobs | -o | --output | --add | --convert | \
        --convert-lib | --map | --format)
        return 0
        ;;
    esac
    return 1
}

# A glob for an extension in either letter case: dfn -> [dD][fF][nN].
_vurnzem_anycase() {
    local ext=$1 out='' c i
    for ((i = 0; i < ${#ext}; i++)); do
        c=${ext:i:1}
        out+="[${c,,}${c^^}]"
    done
    printf '%s' "$out"
}

# File names into COMPREPLY: those ending in .EXT (any letter case) and the
# directories; every file when no file of that kind matches. No EXT: every file.
_vurnzem_files() {
    local ext=${1-} f
    local IFS=$'\n'
    COMPREPLY=()
    if declare -F _filedir >/dev/null; then
        if [[ -n $ext ]]; then
            _filedir "$(_vurnzem_anycase "$ext")"
            for f in "${COMPREPLY[@]}"; do
                [[ -d $f ]] || return 0
            done
            COMPREPLY=()
        fi
        _filedir
        return 0
    fi
    # Without bash-completion: the same, more plainly.
    compopt -o filenames 2>/dev/null
    local -a all=() kind=()
    local lower any=''
    all=($(compgen -f -- "$cur"))
    if [[ -n $ext ]]; then
        for f in "${all[@]}"; do
            lower=${f,,}
            if [[ -d $f ]]; then
                kind+=("$f")
            elif [[ $lower == *."${ext,,}" ]]; then
                kind+=("$f")
                any=1
            fi
        done
        [[ -n $any ]] && { COMPREPLY=("${kind[@]}"); return 0; }
    fi
    COMPREPLY=("${all[@]}")
}

# The words of a list (one a line, or several as arguments) that begin
# with the word being completed, into COMPREPLY.
_vurnzem_choose() {
    local IFS=$'\n'
    COMPREPLY=($(compgen -W "$(printf '%s\n' "$@")" -- "$cur"))
}

# The file of a case-blind name: NAME as it stands when it is there, else the
# file of the same name in another letter case in its directory.
_vurnzem_find() {
    local name=$1 dir base f lower
    [[ -f $name ]] && { printf '%s' "$name"; return 0; }
    [[ $name == */* ]] && dir=${name%/*} || dir=.
    base=${name##*/}
    for f in "$dir"/*; do
        lower=${f##*/}
        if [[ -f $f && ${lower,,} == "${base,,}" ]]; then
            printf '%s' "$f"
            return 0
        fi
    done
    return 1
}

# The names of the definitions in a library: after the first line, three
# lines a definition (name, description, its record types) up to END DEFN.
_vurnzem_library_definitions() {
    local file
    file=$(_vurnzem_find "$1") || file=$(_vurnzem_find "$1.LIB") || return 0
    local line n=0
    {
        IFS= read -r line || return 0
        while IFS= read -r line; do
            line=${line%$'\r'}
            [[ $line == "END DEFN" ]] && break
            ((n++ % 3 == 0)) && printf '%s\n' "$line"
        done
    } <"$file"
}

# The labels of the record types of a definition file (RT=LABEL).
_vurnzem_definition_labels() {
    local file
    file=$(_vurnzem_find "$1") || file=$(_vurnzem_find "$1.DFN") || return 0
    local line label
    while IFS= read -r line; do
        [[ $line == *RT=* ]] || continue
        label=${line#*RT=}
        label=${label%%;*}
        [[ -n ${label// /} ]] && printf '%s\n' "$label"
    done <"$file" | sort -u
}

_vurnzem() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n = || return
    else
        # Bash splits "--lib=X" into "--lib" "=" "X": put such words
        # together again.
        words=()
        cword=-1
        local k w join=''
        for ((k = 0; k < ${#COMP_WORDS[@]}; k++)); do
            w=${COMP_WORDS[k]}
            if [[ $w == "=" && ${#words[@]} -gt 0 && ${words[-1]} == --* && ${words[-1]} != *=* ]]; then
                words[-1]+="="
                join=1
            elif [[ -n $join ]]; then
                words[-1]+=$w
                join=''
            else
                words+=("$w")
            fi
            ((k == COMP_CWORD)) && cword=$((${#words[@]} - 1))
        done
        ((cword < 0)) && { words+=(""); cword=$((${#words[@]} - 1)); }
        cur=${words[cword]-}
        prev=${words[cword - 1]-}
    fi
    # --option=value: the value is completed as after "--option value".
    local eq=''
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
        eq=1
    fi

    local command='' i w
    case ${words[1]-} in
    verify | export | import | extract) command=${words[1]} ;;
    esac

    # What the words before the cursor say: the --lib library, the
    # definition file (the first name when there is no --lib), the
    # positional arguments so far, and whether "--" has ended the options.
    local lib='' defn_file='' ended='' positional=0 first=''
    local start=1
    [[ -n $command ]] && start=2
    for ((i = start; i < cword; i++)); do
        w=${words[i]}
        if [[ -z $ended ]]; then
            case $w in
            --) ended=1; continue ;;
            --lib=*) lib=${w#--lib=}; continue ;;
            --*=*) continue ;;
            --lib) lib=${words[i + 1]-}; ((i++)); continue ;;
            -*)
                _vurnzem_takes_value "$w" && ((i++))
                continue
                ;;
            esac
        fi
        ((positional++ == 0)) && first=$w
    done
    [[ -z $lib ]] && defn_file=$first

    # The value of an option.
    if [[ -z $ended ]] && _vurnzem_takes_value "$prev"; then
        case $prev in
        --colours) _vurnzem_choose classic terminal mono ;;
        --format) _vurnzem_choose csv jsonl ;;
        --lib | --convert-lib) _vurnzem_files lib ;;
        --defn) _vurnzem_choose "$(_vurnzem_library_definitions "$lib")" ;;
        --add)
            if [[ -n $defn_file ]]; then
                _vurnzem_choose "$(_vurnzem_definition_labels "$defn_file")"
            fi
            ;;
        --convert)
            local convert_lib='' j
            for ((j = start; j < cword; j++)); do
                [[ ${words[j]} == --convert-lib ]] && convert_lib=${words[j + 1]-}
                [[ ${words[j]} == --convert-lib=* ]] && convert_lib=${words[j]#--convert-lib=}
            done
            if [[ -n $convert_lib ]]; then
                _vurnzem_choose "$(_vurnzem_library_definitions "$convert_lib")"
            else
                _vurnzem_files dfn
            fi
            ;;
        --map) _vurnzem_files ;;
        -o | --output)
            if [[ $command == export ]]; then _vurnzem_files zem; else _vurnzem_files; fi
            ;;
        *) COMPREPLY=() ;; # a number
        esac
        return 0
    fi
    [[ -n $eq ]] && return 0

    # An option.
    if [[ -z $ended && $cur == -* ]]; then
        _vurnzem_choose $(_vurnzem_options "$command")
        return 0
    fi

    # The first word: a command or an option of the program.
    if ((cword == 1)); then
        _vurnzem_choose verify export import extract $(_vurnzem_options '')
        return 0
    fi

    # The program without a command takes no other argument.
    [[ -z $command ]] && return 0

    # A positional argument: the definition file first unless --lib names a
    # library; the data files after.
    if [[ -z $lib && $positional -eq 0 ]]; then
        _vurnzem_files dfn
    else
        _vurnzem_files zem
    fi
    return 0
}

complete -F _vurnzem vurnzem
