// The store's content as a text the fuzz targets compare: each definition
// with the record types it lists, each record type with the acronyms it
// lists, every text escaped, so that two stores hold the same definitions
// exactly when their texts are equal, and a difference can be shown.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "store/defn_store.h"
#include "fuzz/support/fuzz_check.h"

namespace storetext {

// How a text field is put in the picture; the identity unless the caller
// compares through a known transformation.
using TextRule = std::function<std::string(std::string_view)>;

inline std::string Same(std::string_view t) { return std::string(t); }

// A null value with the six decimals both file formats keep at most.
inline std::string NullPicture(double v) {
  if (v == BLANKVALUE) return "none";
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

inline std::string Field(const char* name, std::string_view text, const TextRule& rule) {
  return std::string(" ") + name + "=" + fuzzcheck::Shown(rule(text), 1000);
}

// One record type and its acronyms, as it is listed.
inline std::string RecTypePicture(const RECTYPE& r, const TextRule& rule, bool withDescription = true) {
  std::string out = "  RT" + Field("label", r.rt.view(), rule);
  if (withDescription) out += Field("description", r.description.view(), rule);
  out += "\n";
  for (int j = 0; j < r.Aused && j < MAXACROPERRT; ++j) {
    const ACRONYM* a = AcronymAt(r.Aid[j]);
    if (!a) {
      out += "    (no acronym in slot " + std::to_string(r.Aid[j]) + ")\n";
      continue;
    }
    out += "    AC" + Field("acronym", a->acronym.view(), rule) + Field("format", a->format.view(), rule) +
           Field("name", a->name.view(), rule) + Field("unit", a->unit.view(), rule) +
           Field("comment", a->comment.view(), rule) + " null=" + NullPicture(a->null) + "\n";
  }
  return out;
}

// One definition; its name and description only when `withNames` (a
// definition file carries neither).
inline std::string DefnPicture(const DEFN& d, const TextRule& rule, bool withNames = true) {
  std::string out = "DEFN";
  if (withNames) out += Field("name", d.defn.view(), rule) + Field("description", d.description.view(), rule);
  out += "\n";
  for (int i = 0; i < d.RTused && i < MAXRTPERDEFN; ++i) {
    const RECTYPE* r = RecTypeAt(d.RTid[i]);
    if (!r) {
      out += "  (no record type in slot " + std::to_string(d.RTid[i]) + ")\n";
      continue;
    }
    out += RecTypePicture(*r, rule, withNames);
  }
  return out;
}

// Every definition of library index `L` (any index when L < 0), in chain order.
inline std::string StorePicture(int L, const TextRule& rule) {
  std::string out;
  for (const DEFN* d = DefnRoot; d; d = d->next)
    if (L < 0 || d->source == L) out += DefnPicture(*d, rule);
  return out;
}

// The first line where two pictures differ, for the message of a broken
// property.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0, lineStart = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') lineStart = i + 1;
    ++i;
  }
  auto lineAt = [&](const std::string& s) {
    const std::size_t e = s.find('\n', lineStart);
    return s.substr(lineStart, e == std::string::npos ? std::string::npos : e - lineStart);
  };
  return "\n    before: " + lineAt(a) + "\n    after:  " + lineAt(b);
}

}  // namespace storetext
