#!/usr/bin/env python3
"""Merge the reports of several `vurnzem verify --json` runs into one.

    verify_merge.py [--files LIST] [--joblog LOG] [--text] [-o OUT] [REPORT...]

Each REPORT (standard input when none is named, or "-") holds one or more JSON
documents of `vurnzem verify --json`, one after the other: the output of many
runs gathered by GNU parallel, say, or by the map tasks of a cluster job. All of
them must be of the same definition.

The merged report is one document of the same schema (docs/verify.schema.json):
the faults of every run, the files in the order of the runs (or of --files), and
the counts added up; or, with --text, the lines that `vurnzem verify` writes
without --json. The exit status is the one a single `vurnzem verify` run over
all the files would have: 0 when every record passed, 1 when any failed, 2 when
a file could not be read, a run left no report or an unreadable one, or a
report does not fit the others.

--files LIST   the data files, one a line, in the order wanted ("-" for
               standard input); a file that no report covers counts as
               not read.
--joblog LOG   GNU parallel's --joblog: a job that ended other than with
               status 0 or 1 (or by a signal) is told, and the status is 2.
--text         the counts (and the faulty records) as text, not JSON.
-o OUT         write the merged report to OUT, not to standard output.
"""
import argparse
import json
import sys

SCHEMA_VERSION = 1
TROUBLE = 2
REASONS = ("record_type_not_recognised", "wrong_length", "bad_fields")


def warn(message):
    print(f"verify_merge: {message}", file=sys.stderr)


def documents(text, name):
    """The JSON documents of a text, one after the other."""
    decoder = json.JSONDecoder()
    at, found = 0, []
    while True:
        while at < len(text) and text[at] in " \t\r\n":
            at += 1
        if at >= len(text):
            return found, None
        try:
            doc, at = decoder.raw_decode(text, at)
        except json.JSONDecodeError as e:
            return found, f"{name}: not a whole JSON document at character {e.pos}: {e.msg}"
        found.append(doc)


def well_formed(doc):
    try:
        s = doc["summary"]
        return (doc["schema_version"] == SCHEMA_VERSION and isinstance(doc["faults"], list)
                and isinstance(doc["definition"], dict) and isinstance(s["files"], list)
                and isinstance(s["record_types"], list) and all(r in s["reasons"] for r in REASONS))
    except (KeyError, TypeError):
        return False


def failed_jobs(path):
    """The jobs of a parallel --joblog that ended neither with 0 nor 1."""
    bad = []
    with open(path, encoding="utf-8", errors="replace") as f:
        header = f.readline().rstrip("\n").split("\t")
        try:
            exitval, signal = header.index("Exitval"), header.index("Signal")
        except ValueError:
            raise SystemExit(f"verify_merge: {path}: not a joblog of GNU parallel")
        command = header.index("Command") if "Command" in header else len(header) - 1
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) <= max(exitval, signal):
                continue
            if cols[exitval] not in ("0", "1") or cols[signal] != "0":
                what = cols[command] if command < len(cols) else "?"
                bad.append(f"job \"{what}\" ended with status {cols[exitval]}"
                           + (f", signal {cols[signal]}" if cols[signal] != "0" else ""))
    return bad


def merge(docs, wanted):
    """One report of many. `wanted`: the files in order, or None."""
    trouble = []
    first = docs[0]
    merged_types = [{"record_type": t["record_type"], "records": 0} for t in first["summary"]["record_types"]]
    for d in docs[1:]:
        if d["definition"] != first["definition"]:
            trouble.append(f"reports of another definition: {json.dumps(d['definition'])} and "
                           f"{json.dumps(first['definition'])}")
        if [t["record_type"] for t in d["summary"]["record_types"]] != [t["record_type"] for t in merged_types]:
            trouble.append("reports whose definitions have other record types")

    if wanted is not None:
        # Each report goes where its first file stands in the list; a file
        # that no report covers stands as not read.
        place, covered = {}, set()
        for i, name in enumerate(wanted):
            place.setdefault(name, i)
        def key(item):
            i, d = item
            files = d["summary"]["files"]
            return (place.get(files[0]["file"], len(wanted)) if files else len(wanted), i)
        docs = [d for _, d in sorted(enumerate(docs), key=key)]
        for d in docs:
            covered.update(f["file"] for f in d["summary"]["files"])
        missing = [n for n in wanted if n not in covered]
        for n in missing:
            trouble.append(f"{n}: no report covers it")
    else:
        missing = []

    faults, files = [], []
    reasons = dict.fromkeys(REASONS, 0)
    records = faulty = bad_fields = listed = 0
    partial = False
    for d in docs:
        s = d["summary"]
        faults.extend(d["faults"])
        files.extend(s["files"])
        records += s["records"]
        faulty += s["faulty_records"]
        bad_fields += s["bad_fields"]
        listed += s["listed"]
        partial = partial or bool(d["partial"])
        for r in REASONS:
            reasons[r] += s["reasons"][r]
        for t, m in zip(s["record_types"], merged_types):
            m["records"] += t["records"]
    for n in missing:
        at = wanted.index(n)
        # After the files that come before it in the list.
        before = {w for w in wanted[:at]}
        pos = 0
        for i, f in enumerate(files):
            if f["file"] in before:
                pos = i + 1
        files.insert(pos, {"file": n, "records": 0, "bytes": 0, "faulty_records": 0,
                           "error": "no report: its run left none"})

    merged = {
        "schema_version": SCHEMA_VERSION,
        "definition": first["definition"],
        "faults": faults,
        "partial": partial,
        "summary": {
            "records": records,
            "faulty_records": faulty,
            "files": files,
            "record_types": merged_types,
            "reasons": reasons,
            "bad_fields": bad_fields,
            "listed": listed,
        },
    }
    return merged, trouble


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def as_json(report):
    """The layout `vurnzem verify --json` writes: one fault a line."""
    head = {k: report[k] for k in ("schema_version", "definition")}
    out = compact(head)[:-1] + ',"faults":['
    out += ",".join("\n" + compact(f) for f in report["faults"])
    out += ("\n]" if report["faults"] else "]")
    out += ',"partial":' + compact(report["partial"]) + ',"summary":' + compact(report["summary"]) + "}\n"
    return out


def quoted(text):
    out = ['"']
    for ch in text:
        c = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif c < 0x20 or c == 0x7F:
            out.append(f"\\x{c:02x}")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def type_name(label):
    return "<>" if label == "<>" else quoted(label)


def fault_line(f):
    line = f"{f['file']}:{f['record']}: "
    kind = f" (record type {type_name(f['record_type'])})" if f.get("record_type") is not None else ""
    if f["reason"] == "record_type_not_recognised":
        return line + "record type not recognised: " + quoted(f["text"][:4])
    if f["reason"] == "wrong_length":
        line += f"wrong length: expected {f['expected_length']} characters, found {f['found_length']}"
        if not f["line_end"]:
            line += " and no line end"
        return line + kind
    parts = []
    for b in f["fields"]:
        first = b["column"]
        cols = f"column {first}" if b["width"] <= 1 else f"columns {first}-{first + b['width'] - 1}"
        parts.append(f"bad field {b['acronym']} in {cols}: {quoted(b['text'])}")
    return line + "; ".join(parts) + kind


def as_text(report):
    """The lines `vurnzem verify` writes without --json."""
    s = report["summary"]
    out = [fault_line(f) + "\n" for f in report["faults"]]
    if out:
        out.append("\n")
    n, files = s["records"], len(s["files"])
    out.append(f"{n} {'record' if n == 1 else 'records'} read in {files} {'file' if files == 1 else 'files'}, "
               f"{s['faulty_records']} faulty\n")
    if report["partial"]:
        out.append(f"(the listing stops after {s['listed']} faulty {'record' if s['listed'] == 1 else 'records'})\n")

    def block(heading, rows):
        if not rows:
            return
        width = max(len(r[0]) for r in rows)
        out.append(heading + "\n")
        out.extend(f"  {a}{' ' * (width - len(a) + 2)}{b}\n" for a, b in rows)

    if files > 1:
        rows = []
        for f in s["files"]:
            counts = f"{f['records']} read, {f['faulty_records']} faulty"
            if f["error"]:
                counts = "not read" if f["records"] == 0 and f["bytes"] == 0 else counts + ", not read to its end"
            rows.append((f["file"], counts))
        block("records by file:", rows)
    block("records by record type:", [(type_name(t["record_type"]), str(t["records"])) for t in s["record_types"]])
    r, bf = s["reasons"], s["bad_fields"]
    bad = str(r["bad_fields"]) + (f" ({bf} {'field' if bf == 1 else 'fields'})" if r["bad_fields"] else "")
    block("faults by reason:", [("record type not recognised", str(r["record_type_not_recognised"])),
                                ("wrong length", str(r["wrong_length"])), ("bad fields", bad)])
    return "".join(out)


def main():
    p = argparse.ArgumentParser(description="Merge the reports of several `vurnzem verify --json` runs into one.")
    p.add_argument("reports", nargs="*", metavar="REPORT")
    p.add_argument("--files", metavar="LIST")
    p.add_argument("--joblog", metavar="LOG")
    p.add_argument("--text", action="store_true")
    p.add_argument("-o", "--output", metavar="OUT")
    args = p.parse_args()

    status = 0
    docs = []
    for name in args.reports or ["-"]:
        try:
            text = sys.stdin.read() if name == "-" else open(name, encoding="utf-8").read()
        except OSError as e:
            warn(f"{name}: {e.strerror}")
            status = TROUBLE
            continue
        found, fault = documents(text, "standard input" if name == "-" else name)
        if fault:
            warn(fault)
            status = TROUBLE
        for d in found:
            if well_formed(d):
                docs.append(d)
            else:
                warn(f"{name}: a document that is not a report of vurnzem verify --json {SCHEMA_VERSION}")
                status = TROUBLE

    wanted = None
    if args.files:
        with open(args.files, encoding="utf-8") as f:
            wanted = [line.rstrip("\r\n") for line in f if line.strip()]
    if args.joblog:
        for message in failed_jobs(args.joblog):
            warn(message)
            status = TROUBLE

    if not docs:
        warn("no report to merge")
        return TROUBLE
    merged, trouble = merge(docs, wanted)
    for message in trouble:
        warn(message)
        status = TROUBLE

    text = as_text(merged) if args.text else as_json(merged)
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)

    if any(f["error"] for f in merged["summary"]["files"]):
        status = TROUBLE
    if status == 0 and merged["summary"]["faulty_records"] > 0:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
