# The checks of `vurnzem verify`, in awk, for the benchmark's comparison:
#   awk -f verify.awk DEFINITION.DFN DATA
# Reads the definition's record types (label, record length, numeric fields
# with their columns, letter and whether the acronym has a NULL value), then
# prints one line per faulty record of DATA: "RECORD REASON", REASON as the
# JSON report names it. The same rules as far as a regular expression goes:
# an integer field (I, L) holds a sign and digits, a real field (F, D, E, G)
# a decimal number with an optional exponent, either with blanks around it;
# a blank field is a missing value unless the acronym has a NULL value. The
# C library's rarer forms (hexadecimal, "inf", "1e") are not followed.
# Run it with LC_ALL=C, so that lengths count bytes.

FNR == NR {
  line = $0
  sub(/\r$/, "", line)
  semi = index(line, ";")
  if (line !~ /^DEFN / || semi == 0) next
  head = substr(line, 1, semi - 1)
  body = substr(line, semi + 1)
  sub(/^ +/, "", body)
  rt = head
  sub(/.*RT=/, "", rt)
  if (!(rt in reclen)) { reclen[rt] = 4; nnum[rt] = 0 }
  if (body ~ /^END DEFN/ || body ~ /^RT:/) next
  split(body, part, ":")
  fmt = part[2]
  gsub(/ /, "", fmt)
  letter = substr(fmt, 1, 1)
  width = substr(fmt, 2)
  sub(/[^0-9].*/, "", width)
  width += 0
  if (letter ~ /[ILFDEG]/) {
    k = ++nnum[rt]
    start[rt, k] = reclen[rt] + 1
    wide[rt, k] = width
    integer[rt, k] = letter ~ /[IL]/
    hasnull[rt, k] = body ~ /NULL=/
  }
  reclen[rt] += width
  next
}

{
  label = substr($0, 1, 4)
  if (!(label in reclen)) { print FNR, "record_type_not_recognised"; next }
  if (length($0) != reclen[label]) { print FNR, "wrong_length"; next }
  n = nnum[label]
  for (k = 1; k <= n; k++) {
    f = substr($0, start[label, k], wide[label, k])
    if (f ~ /^[ \t]*$/) {
      if (hasnull[label, k]) break
      continue
    }
    if (integer[label, k]) {
      if (f !~ /^[ \t]*[+-]?[0-9]+[ \t]*$/) break
    } else if (f !~ /^[ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$/) {
      break
    }
  }
  if (k <= n) print FNR, "bad_fields"
}
