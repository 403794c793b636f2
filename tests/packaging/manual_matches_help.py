#!/usr/bin/env python3
"""The manual page and --help never disagree.

For the program and for each command, the set of options that --help lists
is the set the manual page lists: under OPTIONS for the program, under the
subsection "vurnzem NAME" of COMMANDS for a command. The commands themselves
are those of the program's --help.

    manual_matches_help.py PROGRAM PAGE

PAGE is the roff page scdoc wrote; an empty PAGE (scdoc was not found when
the build was configured) skips the test with status 77.
"""
import re
import subprocess
import sys

SKIPPED = 77
OPTION = re.compile(r"^(-[A-Za-z]|--[A-Za-z][A-Za-z0-9-]*)$")


def help_text(program, *args):
    run = subprocess.run([program, *args, "--help"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} --help ended with status {run.returncode}:\n{run.stderr}")
    return run.stdout


def help_options(text):
    """The options of the option lines of a --help: lines that start with two
    blanks and a dash; the first column (up to two blanks) names them."""
    found = set()
    for line in text.splitlines():
        if not re.match(r"^  -", line):
            continue
        column = re.split(r"\s{2,}", line.strip())[0]
        found.update(w for w in re.split(r"[\s,]+", column) if OPTION.match(w))
    return found


def help_commands(text):
    return {m.group(1) for m in re.finditer(r"^\s+vurnzem ([a-z]+) ", text, re.M)}


def manual_options(page):
    """Options by program or command. An option is a term of a definition
    list: a line that starts in bold with a dash, the indented text after it."""
    options = {}
    owners = []
    lines = page.splitlines()
    section = ""
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = line[4:].strip().strip('"')
            owners = ["vurnzem"] if section == "OPTIONS" else []
            continue
        if line.startswith(".SS "):
            heading = line[4:].strip().strip('"')
            owners = []
            if section == "COMMANDS":
                owners = [m.group(1) for m in re.finditer(r"vurnzem ([a-z]+)", heading)]
                for o in owners:
                    options.setdefault(o, set())
            continue
        if not owners or not line.startswith("\\fB-"):
            continue
        if i + 1 >= len(lines) or not lines[i + 1].startswith(".RS"):
            continue  # a mention in the text, not a term
        names = {t for t in re.findall(r"\\fB([^\\]+)\\fR", line) if OPTION.match(t)}
        for o in owners:
            options.setdefault(o, set()).update(names)
    return options


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: manual_matches_help.py PROGRAM PAGE")
    program, page_path = sys.argv[1], sys.argv[2]
    if not page_path:
        print("SKIP: scdoc was not found, so there is no manual page to compare")
        return SKIPPED
    with open(page_path, encoding="utf-8") as f:
        manual = manual_options(f.read())

    top = help_text(program)
    helps = {"vurnzem": help_options(top)}
    for command in sorted(help_commands(top)):
        helps[command] = help_options(help_text(program, command))

    faults = []
    for name in sorted(set(helps) | set(manual)):
        who = "the program" if name == "vurnzem" else f"vurnzem {name}"
        if name not in manual:
            faults.append(f"{who}: in --help, but the manual page has no section for it")
            continue
        if name not in helps:
            faults.append(f"{who}: in the manual page, but not a command of --help")
            continue
        if not helps[name]:
            faults.append(f"{who}: --help lists no option at all")
        only_help = sorted(helps[name] - manual[name])
        only_manual = sorted(manual[name] - helps[name])
        if only_help:
            faults.append(f"{who}: in --help, not in the manual page: {' '.join(only_help)}")
        if only_manual:
            faults.append(f"{who}: in the manual page, not in --help: {' '.join(only_manual)}")
    for f in faults:
        print("FAIL:", f)
    if faults:
        return 1
    print(f"--help and the manual page agree on {len(helps)} option lists:",
          ", ".join(f"{k} ({len(v)})" for k, v in sorted(helps.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
