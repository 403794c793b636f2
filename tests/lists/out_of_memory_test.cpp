#include <new>

#include "list_fixture.h"

namespace {
bool refuseNothrow = false;
}

// Lets a test make the store's allocations fail; every other allocation of
// the program goes on as usual.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (refuseNothrow) return nullptr;
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}

using OutOfMemoryDeathTest = ListTest;

TEST_F(OutOfMemoryDeathTest, ACellThatCannotBeAllocatedEndsTheProgram) {
  TextColumn(0, 0, "Name");
  EXPECT_EXIT(
      {
        session.device.key(' ');
        refuseNothrow = true;
        ListFill(0, 0, 0, "cell", 0);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(Col(0, 0)->qtyInColumn, 0);
}
