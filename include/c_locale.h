// Numbers are read and written in the "C" locale whatever the program's
// locale is (the terminal needs a UTF-8 one, which may bring a decimal
// comma): a CLocale in scope switches this thread to it and back.
#pragma once
#include <locale.h>

class CLocale {
 public:
  CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c) old_ = uselocale(c);
  }
  ~CLocale() {
    if (old_) uselocale(old_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  locale_t old_ = static_cast<locale_t>(0);
};
