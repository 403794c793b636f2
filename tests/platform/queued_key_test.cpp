// A key held back in its 16-bit form comes out, a byte at a time, exactly as
// the keyboard's own reads deliver it.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "support/test_support.h"

namespace {

// The reads a queued key gives, as the table loop takes them: the next byte
// while anything is left, and one byte for a plain key.
std::vector<int> Reads(kbd::QueuedKey k) {
  std::vector<int> out;
  const int n = kbd::queuedIsExtended(k) ? 2 : 1;
  for (int i = 0; i < n; ++i) {
    const kbd::QueuedSplit s = kbd::splitQueued(k);
    out.push_back(s.next);
    k = s.rest;
  }
  EXPECT_EQ(k, 0) << "something left queued";
  return out;
}

TEST(QueuedKeyForm, SplitsAsTheKeyboardReadsEveryKey) {
  con::ScriptSession session;
  for (int scan = 0; scan <= 255; ++scan) {
    session.device.ext(scan);
    const int first = kbd::getch();
    const int second = kbd::getch();
    EXPECT_EQ(Reads(kbd::queuedScan(scan)), (std::vector<int>{first, second})) << "scan " << scan;
  }
  for (int key = 1; key <= 255; ++key) {
    session.device.key(key);
    EXPECT_EQ(Reads(kbd::queuedPlain(key)), std::vector<int>{kbd::getch()}) << "key " << key;
  }
}

TEST(QueuedKeyForm, KeepsTheSixteenBitForm) {
  // Low byte the key; for an extended key 0 there and the scan code above.
  EXPECT_EQ(kbd::queuedScan(kbd::DEL), 0x5300);
  EXPECT_EQ(kbd::queuedScan(kbd::INS), 0x5200);
  EXPECT_EQ(kbd::queuedScan(kbd::UP), 72 * 256);
  EXPECT_EQ(kbd::queuedScan(kbd::SHIFT_TAB), 15 * 256);
  EXPECT_EQ(kbd::queuedPlain(kbd::ESC), 27);
  EXPECT_EQ(kbd::queuedPlain(kbd::ENTER), 13);
  EXPECT_EQ(kbd::queuedPlain(kbd::CTRL_O), 15);
}

}  // namespace
