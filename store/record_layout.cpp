#include "store/record_layout.h"

#include <cstdio>
#include <cstring>

#include "utils/validation.h"

void CheckDecimals(decltype(ACRONYM::Cformat)& format, const char* addf) {
  if (!std::strchr(format.c_str(), '.')) format.append(".0");
  format.append(addf);
}

namespace {

// The digits of `p` from its start, as a number; `p` moves past them.
long TakeDigits(const char*& p) {
  long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (n < 100000000) n = n * 10 + (*p - '0');
  return n;
}

// The print/scan conversion of a format, put together from its letter, its
// width and its decimals only: whatever else a format read from a file
// holds can never reach a printf or scanf as a conversion. The width is
// written as a number, so a leading zero never becomes the zero-padding
// flag. The longest result ("%9999999.0lf") fits the field.
void BuildCformat(ACRONYM& a) {
  const char* p = a.format.c_str();
  const char letter = *p ? *p++ : '\0';
  const bool hasWidth = *p >= '0' && *p <= '9';
  const long width = TakeDigits(p);
  const bool real = letter == 'D' || letter == 'E' || letter == 'G' || letter == 'F';
  char conv[32] = "%";
  std::size_t n = 1;
  if (hasWidth && width > 0) n += std::snprintf(conv + n, sizeof conv - n, "%ld", width);
  if (real && *p == '.') {
    ++p;
    const long decimals = TakeDigits(p);
    n += std::snprintf(conv + n, sizeof conv - n, ".%ld", decimals);
  }
  a.Cformat = conv;
  if (letter == 'D' || letter == 'E' || letter == 'G')
    CheckDecimals(a.Cformat, "le");
  else if (letter == 'F')
    CheckDecimals(a.Cformat, "lf");
  else if (letter == 'I' || letter == 'L')
    a.Cformat.append("ld");
  else
    a.Cformat.append("s");
}

}  // namespace

void FormatWidths() {
  if (!DefnActive) return;
  DefnActive->RTnull = -1;
  for (int i = 0; i < DefnActive->RTused; ++i) {
    RECTYPE* rt = RecTypeAt(DefnActive->RTid[i]);
    if (!rt) continue;
    int dataWidth = 4;  // the label's four columns
    if (rt->rt == "<>") {
      dataWidth = 0;  // its records carry no label
      DefnActive->RTnull = i;
    }
    for (int j = 0; j < rt->Aused; ++j) {
      ACRONYM* a = AcronymAt(rt->Aid[j]);
      if (!a) continue;
      a->fwidth = FORTRANwidth(a->format.c_str());
      a->fstart = dataWidth;
      BuildCformat(*a);
      dataWidth += a->fwidth;
      const int len = static_cast<int>(a->acronym.size());
      a->order = (len > a->fwidth ? len : a->fwidth) + 1;
    }
    rt->order = dataWidth + 1;
  }
}
