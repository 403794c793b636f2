"""The checks of `vurnzem verify` with pandas.read_fwf, for the benchmark's
comparison:

    /usr/bin/python3 pandas_verify.py DEFINITION.DFN DATA

Reads the definition's record types, then the data in chunks with read_fwf
(the label, the whole line and every numeric field as a column of text) and
prints one line per faulty record: "RECORD REASON", REASON as the JSON report
of verify names it. The rules as far as pandas goes: a record whose first
four characters are no label is not recognised; one of another length than
its record type's is of the wrong length; otherwise an integer field (I, L)
must hold a sign and digits, a real field (F, D, E, G) a number that
pandas.to_numeric reads, either with blanks around it; a blank field is a
missing value unless the acronym has a NULL value. The C library's rarer
forms (hexadecimal, "1e") are not followed.
"""
import csv
import re
import sys

import pandas as pd

CHUNK = 200_000


def read_definition(path):
    """{label: (record length, [(start, end, integer, has_null), ...])}."""
    types = {}
    with open(path, encoding="latin-1", newline="") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.startswith("DEFN ") or ";" not in line:
                continue
            head, body = line.split(";", 1)
            body = body.strip()
            label = head.split("RT=", 1)[1]
            length, fields = types.setdefault(label, [4, []])
            if body.startswith("END DEFN") or body.startswith("RT:"):
                continue
            fmt = body.split(":")[1].strip()
            width = int(re.match(r"\d*", fmt[1:]).group() or 0)
            if fmt[0] in "ILFDEG":
                fields.append((length, length + width, fmt[0] in "IL", "NULL=" in body))
            types[label][0] = length + width
    return {label: (length, fields) for label, (length, fields) in types.items()}


def main():
    dfn, data = sys.argv[1], sys.argv[2]
    types = read_definition(dfn)
    # One column for the label, one for the whole line (its length), one for
    # each numeric field of each record type. The delimiter is the line end,
    # so that read_fwf strips nothing: the blanks of a field are its own.
    colspecs = [(0, 4), (0, 1 << 20)]
    columns = {}
    for label, (length, fields) in types.items():
        for start, end, integer, has_null in fields:
            columns[(label, start)] = len(colspecs)
            colspecs.append((start, end))
    integer_text = r"[+-]?\d+"
    out = sys.stdout
    first = 1
    reader = pd.read_fwf(data, colspecs=colspecs, header=None, dtype=str, delimiter="\n",
                         keep_default_na=False, na_filter=False, skip_blank_lines=False,
                         quoting=csv.QUOTE_NONE, encoding="latin-1", chunksize=CHUNK)
    for chunk in reader:
        label = chunk[0]
        reason = pd.Series("", index=chunk.index, dtype=object)
        known = label.isin(list(types))
        reason[~known] = "record_type_not_recognised"
        length = chunk[1].str.len()
        for name, (record_length, fields) in types.items():
            mine = label == name
            wrong = mine & (length != record_length)
            reason[wrong] = "wrong_length"
            check = mine & ~wrong
            if not check.any():
                continue
            bad = pd.Series(False, index=chunk.index)
            for start, end, integer, has_null in fields:
                text = chunk.loc[check, columns[(name, start)]].str.strip()
                blank = text == ""
                if integer:
                    readable = text.str.fullmatch(integer_text)
                else:
                    readable = pd.to_numeric(text, errors="coerce").notna()
                field_bad = (blank & has_null) | (~blank & ~readable)
                bad.loc[field_bad.index] |= field_bad
            reason[bad] = "bad_fields"
        faulty = reason[reason != ""]
        for row, why in zip(faulty.index, faulty):
            out.write(f"{row - chunk.index[0] + first} {why}\n")
        first += len(chunk)


if __name__ == "__main__":
    main()
