// Builds definitions in the store the way a read would leave them.
#pragma once
#include "store/defn_store.h"

// A new record type from the source, added to the definition.
inline RECTYPE* AddRT(DEFN* d, const char* label, int source = 0) {
  const int slot = maxRecType;
  RECTYPE* r = AllocRecType(source);
  r->rt = label;
  d->RTid[d->RTused++] = slot;
  return r;
}

// A new acronym from the source, added to the record type.
inline ACRONYM* AddAcro(RECTYPE* r, const char* name, const char* format, int source = 0) {
  const int slot = maxAcronym;
  ACRONYM* a = AllocAcronym(source);
  a->acronym = name;
  a->format = format;
  r->Aid[r->Aused++] = slot;
  return a;
}
