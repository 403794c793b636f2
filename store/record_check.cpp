// Typing records and checking their fields. The numeric check follows the C
// library's formatted input character by character, so a field is judged as
// the conversion "%d%s" (or "%le%s") would judge it, without running one.
#include "store/record_check.h"

#include <climits>
#include <cstring>

#include "store/number_scan.h"

namespace {

using numscan::NONE;
using numscan::ScanInteger;
using numscan::ScanReal;
using numscan::SkipSpace;

void SetRectyp(char (&rectyp)[5], std::string_view text) {
  const std::size_t n = text.size() < 4 ? text.size() : 4;
  std::memcpy(rectyp, text.data(), n);
  rectyp[n] = '\0';
}

}  // namespace

bool FieldIsGood(char letter, std::string_view field, bool hasNull) {
  bool integer;
  switch (letter) {
    case 'A':
    case 'X':
      return true;
    case 'I':
    case 'L':
      integer = true;
      break;
    case 'F':
    case 'D':
    case 'E':
    case 'G':
      integer = false;
      break;
    default:
      return false;
  }
  // The library's scan would stop at a NUL, but it is no blank: the field
  // is not a number followed by blanks.
  if (!field.empty() && std::memchr(field.data(), '\0', field.size())) return false;
  const std::size_t from = SkipSpace(field, 0);
  if (from == field.size()) return !hasNull;
  const std::size_t end = integer ? ScanInteger(field, from) : ScanReal(field, from);
  return end != NONE && SkipSpace(field, end) == field.size();
}

int GetRT(const DEFN& defn, std::string_view record, char (&rectyp)[5]) {
  SetRectyp(rectyp, record);
  if (record.size() >= 4) {
    for (int i = 0; i < defn.RTused; ++i) {
      const RECTYPE* rt = RecTypeAt(defn.RTid[i]);
      if (rt && rt->rt.size() == 4 && std::memcmp(rt->rt.c_str(), record.data(), 4) == 0) return i;
    }
  }
  if (defn.RTnull >= 0 && defn.RTnull < defn.RTused) {
    SetRectyp(rectyp, "null");
    return defn.RTnull;
  }
  return defn.RTused;
}

int CheckFormat(const RECTYPE& rt, std::string_view fields, int labelWidth, RecordVerdict& verdict) {
  verdict.badCount = 0;
  // A field never holds the line end: the text's own end comes before it.
  std::string_view text = fields;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  long long at = 0;  // the field's start in `fields`; widths may be huge
  int bad = 0;
  for (int j = 0; j < rt.Aused; ++j) {
    const ACRONYM* a = AcronymAt(rt.Aid[j]);
    if (!a) continue;
    const long long width = a->fwidth > 0 ? a->fwidth : 0;
    std::string_view field;
    if (at < static_cast<long long>(text.size())) {
      const std::size_t from = static_cast<std::size_t>(at);
      field = text.substr(from, static_cast<std::size_t>(width));
    }
    if (!FieldIsGood(a->format[0], field, a->null != BLANKVALUE)) {
      if (bad < MAXACROPERRT) {
        BadField& b = verdict.bad[bad];
        const long long start = labelWidth + at;
        b.acronym = a;
        b.start = start < INT_MAX ? static_cast<int>(start) : INT_MAX;
        b.width = static_cast<int>(field.size());
        verdict.badCount = bad + 1;
      }
      ++bad;
    }
    at += width;
  }
  return bad;
}

RecordFault CheckRecord(const DEFN& defn, std::string_view record, RecordVerdict& verdict) {
  verdict.badCount = 0;
  verdict.rtPosition = GetRT(defn, record, verdict.rectyp);
  const int r = verdict.rtPosition;
  const RECTYPE* rt = r >= 0 && r < defn.RTused ? RecTypeAt(defn.RTid[r]) : nullptr;
  if (!rt) {
    verdict.fault = RecordFault::unrecognised;
  } else if (static_cast<long long>(record.size()) != rt->order) {
    verdict.fault = RecordFault::length;
  } else {
    const int label = r == defn.RTnull ? 0 : 4;  // a label matched: the record holds it
    const int bad = CheckFormat(*rt, record.substr(label), label, verdict);
    verdict.fault = bad ? RecordFault::fields : RecordFault::none;
  }
  return verdict.fault;
}
