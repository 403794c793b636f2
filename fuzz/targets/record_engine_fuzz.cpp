// The record engine on definitions and records built from the fuzz input
// (fuzz/support/engine_input.h): the layout (FormatWidths), typing (GetRT),
// the length and field checks (CheckRecord, FieldIsGood, and RecordChecker,
// the same laid out once per definition), the field writers (outValue,
// OutNull) and the record loop (RecordTransfer). Properties:
//   - the layout: each field starts where the one before it ends, after the
//     label's four columns (none for "<>"), and a record type's `order` is
//     its record length + 1;
//   - GetRT and CheckRecord, and RecordChecker's type and check, give what
//     the header says, field by field; a field is good exactly when the C
//     library's sscanf reads it ("%d%s", "%ld%s", "%lf%s", "%le%s" reading
//     one item), the blank rules aside;
//   - outValue and OutNull append exactly the destination field's width; an
//     X field is blanks; a copy that fits is the text, blank-filled; a value
//     that is missing is blanks or asterisks (an A field cut aside); a
//     number written is one a reader reads back whole;
//   - RecordTransfer gives each record the reason, and writes the line, its
//     header says: a copied record is the record (its label added or taken
//     off), a rebuilt one has the length its destination record type
//     promises and starts with its label.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "include/module_reset.h"
#include "store/defn_store.h"
#include "store/record_check.h"
#include "store/record_layout.h"
#include "store/transfer_run.h"
#include "store/value_output.h"
#include "fuzz/support/engine_input.h"
#include "fuzz/support/fuzz_check.h"

namespace {

using fuzzcheck::Shown;

// No layout asks for a record longer than this from the fuzzer: a field of
// "A9999999" is legal, but a million of its records say nothing new.
constexpr long kLongestRecord = 1 << 20;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool Numeric(char letter) { return std::string_view("ILFDEG").find(letter) != std::string_view::npos && letter; }

// --- building the definitions ---

// A text as the store can hold it: every reader ends a line at "\n".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

DEFN* Build(const engineinput::Definition& def) {
  DEFN* d = AllocDefn(-1);
  for (const engineinput::RecType& t : def.types) {
    if (d->RTused >= MAXRTPERDEFN) break;
    const int slot = maxRecType;
    RECTYPE* r = AllocRecType(0);
    if (!r) break;
    r->rt = OneLine(t.label);
    d->RTid[d->RTused++] = slot;
    for (const engineinput::Acronym& x : t.acronyms) {
      if (r->Aused >= MAXACROPERRT) break;
      const int aslot = maxAcronym;
      ACRONYM* a = AllocAcronym(0);
      if (!a) break;
      a->acronym = OneLine(x.name);
      a->format = OneLine(x.format);
      a->null = x.null;
      r->Aid[r->Aused++] = aslot;
    }
  }
  return d;
}

std::vector<RECTYPE*> TypesOf(const DEFN& d) {
  std::vector<RECTYPE*> out;
  for (int i = 0; i < d.RTused; ++i) out.push_back(RecTypeAt(d.RTid[i]));
  return out;
}
std::vector<ACRONYM*> AcronymsOf(const RECTYPE& r) {
  std::vector<ACRONYM*> out;
  for (int j = 0; j < r.Aused; ++j)
    if (ACRONYM* a = AcronymAt(r.Aid[j])) out.push_back(a);
  return out;
}

// The links of a conversion, as the input says.
void Link(const DEFN& source, const engineinput::Definition& sdef, const DEFN& dest,
          const engineinput::Definition& ddef) {
  const std::vector<RECTYPE*> S = TypesOf(source), D = TypesOf(dest);
  for (std::size_t s = 0; s < S.size(); ++s) {
    const std::uint8_t link = sdef.types[s].link;
    RECTYPE* to = nullptr;
    if (link == engineinput::BY_NAME) {
      for (RECTYPE* d : D)
        if (d->rt.view() == S[s]->rt.view()) {
          to = d;
          break;
        }
    } else if (link % (D.size() + 1) < D.size()) {
      to = D[link % (D.size() + 1)];
    }
    S[s]->reference = to;
    if (!to) continue;
    const std::vector<ACRONYM*> from = AcronymsOf(*S[s]);
    const std::size_t di = static_cast<std::size_t>(std::find(D.begin(), D.end(), to) - D.begin());
    const std::vector<ACRONYM*> into = AcronymsOf(*to);
    for (std::size_t j = 0; j < into.size(); ++j) {
      const std::uint8_t alink = ddef.types[di].acronyms[j].link;
      ACRONYM* a = nullptr;
      if (alink == engineinput::BY_NAME) {
        for (ACRONYM* f : from)
          if (f->acronym.view() == into[j]->acronym.view()) {
            a = f;
            break;
          }
      } else if (alink % (from.size() + 1) < from.size()) {
        a = from[alink % (from.size() + 1)];
      }
      into[j]->reference = a;
    }
  }
}

// Destination fields of every kind, for outValue and OutNull.
const char* const kProbeFormats[] = {"I5",  "I1",   "L12",    "F8.2", "F3",  "E12.4", "D25.16", "G10.3",
                                     "A6",  "A1",   "X2",     "F0",   "I0",  "A40",   "E8",     "Q4"};
const double kProbeNulls[] = {BLANKVALUE, -999, 0.25, 1e30, -2147483648.0, 3e9};

// --- what the headers promise, worked out afresh ---

int WidthOf(const char* format) {
  if (!*format || std::string_view("IFLDAGEX").find(format[0]) == std::string_view::npos) return 0;
  long w = 0;
  for (const char* p = format + 1; *p >= '0' && *p <= '9'; ++p) {
    w = w * 10 + (*p - '0');
    if (w > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(w);
}

// The layout of a definition; false when it asks for records longer than
// the fuzzer takes.
bool CheckLayout(const DEFN& d) {
  int nullAt = -1;
  for (int i = 0; i < d.RTused; ++i) {
    const RECTYPE* r = RecTypeAt(d.RTid[i]);
    if (!r) continue;
    const bool isNull = r->rt == "<>";
    if (isNull) nullAt = i;
    long at = isNull ? 0 : 4;
    for (const ACRONYM* a : AcronymsOf(*r)) {
      FUZZ_CHECK(a->fwidth == WidthOf(a->format.c_str()), "format %s: width %d", Shown(a->format.view()).c_str(),
                 a->fwidth);
      FUZZ_CHECK(a->fstart == at, "acronym %s starts at %d, not %ld", Shown(a->acronym.view()).c_str(), a->fstart, at);
      at += a->fwidth;
      if (at > kLongestRecord) return false;
    }
    FUZZ_CHECK(r->order == at + 1, "record type %s: order %d for a record of %ld", Shown(r->rt.view()).c_str(),
               r->order, at);
  }
  FUZZ_CHECK(d.RTnull == nullAt, "RTnull %d, the null record type at %d", d.RTnull, nullAt);
  return true;
}

// The field check as the C library's scan makes it.
bool ScanSaysGood(char letter, std::string_view field, bool hasNull) {
  if (letter == 'A' || letter == 'X') return true;
  if (!Numeric(letter)) return false;
  if (field.find('\0') != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  if (i == field.size()) return !hasNull;
  const std::string text(field);
  std::string rest(text.size() + 1, '\0');
  int n = 0;
  if (letter == 'I') {
    int v;
    n = std::sscanf(text.c_str(), "%d%s", &v, rest.data());
  } else if (letter == 'L') {
    long v;
    n = std::sscanf(text.c_str(), "%ld%s", &v, rest.data());
  } else {
    double v;
    n = std::sscanf(text.c_str(), letter == 'F' ? "%lf%s" : "%le%s", &v, rest.data());
  }
  return n == 1;
}

int ModelGetRT(const DEFN& d, std::string_view record, std::string& rectyp) {
  rectyp = std::string(record.substr(0, 4));
  if (record.size() >= 4)
    for (int i = 0; i < d.RTused; ++i) {
      const RECTYPE* r = RecTypeAt(d.RTid[i]);
      if (r && r->rt.size() == 4 && r->rt.view() == record.substr(0, 4)) return i;
    }
  if (d.RTnull >= 0 && d.RTnull < d.RTused) {
    rectyp = "null";
    return d.RTnull;
  }
  return d.RTused;
}

// The bad fields of `fields` (the record from its first field on), with
// their columns from `labelWidth` on.
std::vector<BadField> ModelBadFields(const RECTYPE& r, std::string_view fields, int labelWidth) {
  std::vector<BadField> bad;
  if (!fields.empty() && fields.back() == '\n') fields.remove_suffix(1);
  long long at = 0;
  for (const ACRONYM* a : AcronymsOf(r)) {
    const std::string_view field =
        at < static_cast<long long>(fields.size()) ? fields.substr(static_cast<std::size_t>(at), a->fwidth)
                                                   : std::string_view();
    if (!ScanSaysGood(a->format[0], field, a->null != BLANKVALUE))
      bad.push_back({a, static_cast<int>(labelWidth + at), static_cast<int>(field.size())});
    at += a->fwidth;
  }
  return bad;
}

// Typing and checking one record, by GetRT and CheckRecord or, with
// `checker`, by the checker laid out once for the definition: both give
// what the model gives.
void CheckTyping(const DEFN& d, std::string_view record, const RecordChecker* checker = nullptr) {
  const char* by = checker ? "RecordChecker" : "GetRT/CheckRecord";
  std::string rectyp;
  const int expect = ModelGetRT(d, record, rectyp);
  char got[5] = "????";
  const int r = checker ? checker->type(record, got) : GetRT(d, record, got);
  FUZZ_CHECK(r == expect, "%s: type %d, not %d, for %s", by, r, expect, Shown(record).c_str());
  FUZZ_CHECK(std::string_view(got, std::char_traits<char>::length(got)) == std::string_view(rectyp).substr(0, rectyp.find('\0')),
             "%s: rectyp %s, not %s", by, Shown(got).c_str(), Shown(rectyp).c_str());
  if (checker)
    FUZZ_CHECK(checker->typeCount() == d.RTused &&
                   checker->recordType(r) == (r < d.RTused ? RecTypeAt(d.RTid[r]) : nullptr),
               "RecordChecker: %d record types, position %d", checker->typeCount(), r);

  RecordVerdict v;
  const RecordFault fault = checker ? checker->check(record, v) : CheckRecord(d, record, v);
  FUZZ_CHECK(v.rtPosition == expect && v.fault == fault, "%s: the verdict's record type %d, fault %d", by,
             v.rtPosition, static_cast<int>(v.fault));
  const RECTYPE* rt = expect < d.RTused ? RecTypeAt(d.RTid[expect]) : nullptr;
  if (!rt) {
    FUZZ_CHECK(fault == RecordFault::unrecognised, "%s: a record of no record type: fault %d", by,
               static_cast<int>(fault));
    return;
  }
  if (static_cast<long long>(record.size()) != rt->order) {
    FUZZ_CHECK(fault == RecordFault::length, "%s: a record of %zu for a length of %d: fault %d", by, record.size(),
               rt->order - 1, static_cast<int>(fault));
    return;
  }
  const int label = expect == d.RTnull ? 0 : 4;
  const std::vector<BadField> bad = ModelBadFields(*rt, record.substr(label), label);
  FUZZ_CHECK(fault == (bad.empty() ? RecordFault::none : RecordFault::fields), "%s: fault %d with %zu bad fields in %s",
             by, static_cast<int>(fault), bad.size(), Shown(record).c_str());
  const std::size_t shown = bad.size() < MAXACROPERRT ? bad.size() : MAXACROPERRT;
  FUZZ_CHECK(v.badCount == static_cast<int>(shown), "%s: badCount %d, not %zu", by, v.badCount, shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const BadField& b = v.bad[i];
    FUZZ_CHECK(b.acronym == bad[i].acronym && b.start == bad[i].start && b.width == bad[i].width,
               "%s: bad field %zu: %s at %d, %d wide; the scan says %s at %d, %d wide (format %s, field %s)", by, i,
               b.acronym ? Shown(b.acronym->acronym.view()).c_str() : "none", b.start, b.width,
               Shown(bad[i].acronym->acronym.view()).c_str(), bad[i].start, bad[i].width,
               Shown(bad[i].acronym->format.view()).c_str(),
               Shown(record.substr(bad[i].start, bad[i].width)).c_str());
  }
  if (checker) return;
  // And each field on its own, through FieldIsGood.
  std::string_view text = record.substr(label);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  long long at = 0;
  for (const ACRONYM* a : AcronymsOf(*rt)) {
    const std::string_view field = at < static_cast<long long>(text.size())
                                       ? text.substr(static_cast<std::size_t>(at), a->fwidth)
                                       : std::string_view();
    const bool hasNull = a->null != BLANKVALUE;
    FUZZ_CHECK(FieldIsGood(a->format[0], field, hasNull) == ScanSaysGood(a->format[0], field, hasNull),
               "FieldIsGood('%c', %s, %d) is %d; the C library's scan says otherwise", a->format[0],
               Shown(field).c_str(), hasNull, !ScanSaysGood(a->format[0], field, hasNull));
    at += a->fwidth;
  }
}

std::size_t Width(const ACRONYM& a) { return a.fwidth > 0 ? static_cast<std::size_t>(a.fwidth) : 0; }

std::string_view SourceField(const ACRONYM& a, std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  const std::size_t from = a.fstart > 0 ? static_cast<std::size_t>(a.fstart) : 0;
  if (from >= record.size()) return {};
  return record.substr(from, Width(a));
}

bool All(std::string_view s, char c) { return s.find_first_not_of(c) == std::string_view::npos; }

void CheckOutValue(const ACRONYM& from, const ACRONYM& to, std::string_view record) {
  std::string out = "prefix";
  const int r = outValue(from, to, record, out);
  FUZZ_CHECK(out.compare(0, 6, "prefix") == 0, "outValue changed what was in its buffer");
  const std::string_view got = std::string_view(out).substr(6);
  const std::string_view field = SourceField(from, record);
  const char f = from.format[0], t = to.format[0];
  const std::string what = "outValue(" + Shown(from.format.view()) + " " + Shown(field) + " into " +
                           Shown(to.format.view()) + ") = " + Shown(got) + ", " + std::to_string(r);
  FUZZ_CHECK(got.size() == Width(to), "%s: %zu characters for a field of %zu", what.c_str(), got.size(), Width(to));
  FUZZ_CHECK(r == VALUE_GOOD || r == VALUE_MISSING, "%s", what.c_str());
  if (f == 'X' || t == 'X') {
    FUZZ_CHECK(All(got, ' ') && r == VALUE_GOOD, "%s: an X field is blanks", what.c_str());
    return;
  }
  if (f == t || t == 'A') {
    // Copied: a wider text loses its leading blanks, and unless it is A its
    // trailing ones; an A text still wider is cut.
    std::string_view text = field;
    const std::size_t width = Width(to);
    if (text.size() > width) {
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      if (text.size() > width && f != 'A')
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    if (text.size() <= width) {
      FUZZ_CHECK(got.substr(0, text.size()) == text && All(got.substr(text.size()), ' ') && r == VALUE_GOOD,
                 "%s: a text that fits is copied", what.c_str());
      return;
    }
    if (f == 'A') {
      const bool cutBlanks = All(text.substr(width), ' ');
      FUZZ_CHECK(got == text.substr(0, width) && r == (cutBlanks ? VALUE_GOOD : VALUE_MISSING),
                 "%s: an A text too wide is cut", what.c_str());
      return;
    }
    if (t == 'A') {
      FUZZ_CHECK(All(got, ' ') && r == VALUE_MISSING, "%s: a number too wide for an A field is missing",
                 what.c_str());
      return;
    }
  }
  if (r == VALUE_MISSING)
    FUZZ_CHECK(All(got, ' ') || All(got, '*'), "%s: a missing value is blanks or asterisks", what.c_str());
  if (r == VALUE_GOOD && Numeric(t) && !got.empty()) {
    // A number written is read back whole.
    const std::string text(got);
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    char* end = nullptr;
    std::strtod(p, &end);
    FUZZ_CHECK(end != p && *end == '\0' && text.back() != ' ', "%s: not one number, right-aligned", what.c_str());
  }
}

void CheckOutNull(const ACRONYM& to) {
  std::string out;
  OutNull(to, out);
  FUZZ_CHECK(out.size() == Width(to), "OutNull(%s, null %g): %zu characters for %zu", Shown(to.format.view()).c_str(),
             to.null, out.size(), Width(to));
  if (to.null == BLANKVALUE || !Numeric(to.format[0]))
    FUZZ_CHECK(All(out, ' '), "OutNull(%s) without a null value: %s", Shown(to.format.view()).c_str(),
               Shown(out).c_str());
}

// What RecordTransfer::handle does with a record, worked out from its
// header; `rebuilt` is set when the record is to be rebuilt (its reason and
// text then depend on outValue).
struct Expected {
  TransferReason reason = TransferReason::none;
  bool written = false;
  std::string line;  // a copied record's line
  const RECTYPE* rebuiltInto = nullptr;
};

class TransferModel {
 public:
  TransferModel(const TransferSetup& s) : s_(s) {
    label_.assign(s.addLabel, 4);
    for (char& c : label_)
      if (c == '\0') c = ' ';
    // A NUL ends the label; what follows it is blanks too.
    const std::size_t nul = std::string_view(s.addLabel, 4).find('\0');
    if (nul != std::string_view::npos)
      for (std::size_t i = nul; i < 4; ++i) label_[i] = ' ';
    if ((s.outCheck & OPT_ADD) && s.source)
      for (int i = 0; i < s.source->RTused && addType_ < 0; ++i) {
        const RECTYPE* r = RecTypeAt(s.source->RTid[i]);
        if (r && r->rt.size() == 4 && r->rt.view() == label_) addType_ = i;
      }
  }

  Expected handle(std::string_view record) const {
    Expected e;
    const int level = s_.outCheck / 4;
    const bool add = s_.outCheck & OPT_ADD, remove = s_.outCheck & OPT_REMOVE, convert = s_.outCheck & OPT_CONVERT;
    if (level > 0) {
      const DEFN& d = *s_.source;
      std::string rectyp;
      const int type = addType_ >= 0 ? addType_ : ModelGetRT(d, record, rectyp);
      const RECTYPE* current = type < d.RTused ? RecTypeAt(d.RTid[type]) : nullptr;
      if (!current) {
        e.reason = TransferReason::unknown;
      } else {
        const bool isNull = type == d.RTnull;
        long expected = 0;
        if (!convert || current->reference) expected = add && !isNull ? current->order - 4 : current->order;
        const int fieldStart = add || isNull ? 0 : 4;
        if (expected > 0) {
          const std::size_t from = static_cast<std::size_t>(fieldStart) < record.size() ? fieldStart : record.size();
          if (static_cast<long long>(record.size()) != expected)
            e.reason = TransferReason::length;
          else if ((level == 2 || level == 6) && !ModelBadFields(*current, record.substr(from), fieldStart).empty())
            e.reason = TransferReason::format;
          else if (convert)
            e.rebuiltInto = current->reference;
        }
      }
    }
    if (e.reason == TransferReason::none && level < 4) {
      std::string_view body = record;
      if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
      if (remove && !convert) body.remove_prefix(body.size() < 4 ? body.size() : 4);
      e.line = (add ? label_ : std::string()) + std::string(body) + "\n";
      e.written = true;
    }
    return e;
  }

 private:
  TransferSetup s_;
  std::string label_;
  int addType_ = -1;
};

void CheckTransfer(const TransferSetup& setup, const std::vector<std::string>& records) {
  RecordTransfer engine(setup);
  const TransferModel model(setup);
  engine.startFile();
  const bool remove = setup.outCheck & OPT_REMOVE;
  std::string out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view record = records[i];
    if (i == records.size() / 2) engine.startFile();  // a second file begins
    out.assign("prefix");
    const RecordOutcome o = engine.handle(record, out);
    FUZZ_CHECK(out.compare(0, 6, "prefix") == 0, "handle changed what was in its buffer");
    const std::string_view line = std::string_view(out).substr(6);
    const Expected e = model.handle(record);
    const std::string what = "record " + Shown(record) + " with options " + std::to_string(setup.outCheck) +
                             ": reason " + std::to_string(static_cast<int>(o.reason)) + ", written " +
                             std::to_string(o.written) + ", line " + Shown(line);
    FUZZ_CHECK(o.written == !line.empty(), "%s: written says otherwise", what.c_str());
    if (e.rebuiltInto) {
      const RECTYPE& dest = *e.rebuiltInto;
      const bool labelled = !(dest.rt == "<>");
      const std::size_t length = static_cast<std::size_t>(dest.order - 1) - (remove && labelled ? 4 : 0);
      FUZZ_CHECK(o.written, "%s: a record to rebuild is not written", what.c_str());
      FUZZ_CHECK(o.reason == TransferReason::none || o.reason == TransferReason::format, "%s", what.c_str());
      FUZZ_CHECK(o.writtenBad == (o.reason != TransferReason::none), "%s: writtenBad %d", what.c_str(), o.writtenBad);
      FUZZ_CHECK(line.size() == length + 1 && line.back() == '\n' && line.find('\n') == length,
                 "%s: a rebuilt line of %zu characters, the destination record type %s promises %zu", what.c_str(),
                 line.size() - 1, Shown(dest.rt.view()).c_str(), length);
      if (labelled && !remove) {
        std::string label(dest.rt.view());
        label.resize(4, ' ');
        FUZZ_CHECK(line.substr(0, 4) == label, "%s: the line does not start with its label %s", what.c_str(),
                   Shown(label).c_str());
      }
      continue;
    }
    FUZZ_CHECK(o.reason == e.reason, "%s: the reason should be %d", what.c_str(), static_cast<int>(e.reason));
    FUZZ_CHECK(o.written == e.written && line == e.line && !o.writtenBad, "%s: the line should be %s", what.c_str(),
               Shown(e.line).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetAll();
  const engineinput::Input input = engineinput::Read(data, size);
  const bool convert = input.options & OPT_CONVERT;

  DEFN* source = Build(input.source);
  DEFN* dest = convert ? Build(input.destination) : nullptr;
  DEFN* probe = AllocDefn(-1);
  {
    const int slot = maxRecType;
    RECTYPE* r = AllocRecType(0);
    r->rt = "PRBE";
    probe->RTid[probe->RTused++] = slot;
    int k = 0;
    for (const char* f : kProbeFormats) {
      const int aslot = maxAcronym;
      ACRONYM* a = AllocAcronym(0);
      a->acronym = f;
      a->format = f;
      a->null = kProbeNulls[k++ % (sizeof kProbeNulls / sizeof kProbeNulls[0])];
      r->Aid[r->Aused++] = aslot;
    }
  }
  for (DEFN* d : {source, dest, probe}) {
    if (!d) continue;
    DefnActive = d;
    FormatWidths();
    if (!CheckLayout(*d)) return 0;
  }
  DefnActive = source;
  if (convert) Link(*source, input.source, *dest, input.destination);
  const std::vector<ACRONYM*> probes = AcronymsOf(*RecTypeAt(probe->RTid[0]));

  // Typing, the checks and the field writers, record by record.
  const RecordChecker checker(*source);
  std::size_t n = 0;
  for (const std::string& record : input.records) {
    CheckTyping(*source, record);
    CheckTyping(*source, record, &checker);
    std::string rectyp;
    const int type = ModelGetRT(*source, record, rectyp);
    if (type >= source->RTused) continue;
    const RECTYPE* rt = RecTypeAt(source->RTid[type]);
    const std::vector<ACRONYM*> fields = AcronymsOf(*rt);
    for (std::size_t j = 0; j < fields.size(); ++j) {
      CheckOutValue(*fields[j], *probes[(j + n) % probes.size()], record);
      CheckOutValue(*fields[j], *fields[(j + 1) % fields.size()], record);
      CheckOutNull(*fields[j]);
    }
    ++n;
  }
  for (const ACRONYM* p : probes) CheckOutNull(*p);

  // The record loop.
  TransferSetup setup;
  setup.source = source;
  setup.destination = convert ? dest : source;
  setup.outCheck = input.options;
  std::snprintf(setup.addLabel, sizeof setup.addLabel, "%s", input.addLabel.c_str());
  CheckTransfer(setup, input.records);
  return 0;
}
