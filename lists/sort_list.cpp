#include "lists/sort_list.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "lists/list_model.h"
#include "lists/list_values.h"
#include "utils/zemutils.h"

char* SortTest = nullptr;
char* SortPivot = nullptr;

namespace {

// strcmp compares as unsigned characters: upper case before lower case, a
// text before every longer text that starts with it.
int compareRow(int row) {
  ListGetString(Lcolm, row, SortTest, SORTTEXT);
  return std::strcmp(SortTest, SortPivot);
}

}  // namespace

void SortLR(int l, int r) {
  if (!SortTest || !SortPivot || !Lcolm) return;
  if (l >= r) return;
  ListGetString(Lcolm, (l + r) / 2, SortPivot, SORTTEXT);
  int i = l, j = r;
  do {
    // The bounds never bind for a consistent order; they keep a scan inside the range regardless.
    while (i < r && compareRow(i) < 0) ++i;
    while (j > l && compareRow(j) > 0) --j;
    if (i <= j) {
      std::swap(Lcolm->item[i], Lcolm->item[j]);
      ++i;
      --j;
    }
  } while (i < j);
  SortLR(l, j);
  SortLR(i, r);
}

void SortList(int l, int r) {
  if (!Lcolm) return;
  // The cut slot is no row of the column.
  if (l < 0) l = 0;
  if (r > MAXLISTROWS - 1) r = MAXLISTROWS - 1;
  if (l >= r) return;
  std::unique_ptr<char[]> test(new (std::nothrow) char[SORTTEXT]);
  CheckRAM(test.get());
  std::unique_ptr<char[]> pivot(new (std::nothrow) char[SORTTEXT]);
  CheckRAM(pivot.get());
  SortTest = test.get();
  SortPivot = pivot.get();
  SortLR(l, r);
  SortTest = nullptr;
  SortPivot = nullptr;
}
