// The notice of a terminal smaller than the screen, laid out for the size
// the terminal has: inside it whatever the size, and saying how to leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_device.h"

using con::TerminalDevice;
using Leave = TerminalDevice::Leave;

namespace {

std::string joined(const std::vector<std::string>& rows) {
  std::string all;
  for (const std::string& r : rows) all += (all.empty() ? "" : " ") + r;
  return all;
}

}  // namespace

TEST(SmallNotice, RoomEnoughShowsBothParagraphs) {
  const std::vector<std::string> offered = TerminalDevice::smallNotice(80, 25, Leave::Offered, 79, 24);
  EXPECT_EQ(offered, (std::vector<std::string>{"The terminal is too small: please make it at least 80 x 25.", "",
                                                "Or press Q to leave VURN-ZEM: nothing is unsaved."}));
  const std::vector<std::string> unsaved = TerminalDevice::smallNotice(80, 25, Leave::Unsaved, 40, 24);
  EXPECT_EQ(joined(unsaved),
            "The terminal is too small: please make it at least 80 x 25.  There are unsaved changes, so Q does "
            "not leave: make the terminal larger to go on and save them.");
  EXPECT_EQ(TerminalDevice::smallNotice(80, 25, Leave::NotOffered, 79, 24),
            (std::vector<std::string>{"The terminal is too small: please make it at least 80 x 25."}));
}

// Whatever the size, the notice stays inside the terminal; from two rows of
// ten columns on, the way out is shown whole.
TEST(SmallNotice, FitsAnySizeAndKeepsTheWayOut) {
  for (Leave leave : {Leave::Offered, Leave::Unsaved})
    for (int cols : {1, 2, 5, 9, 10, 12, 20, 33, 50, 79})
      for (int rows : {1, 2, 3, 4, 6, 10, 24}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows) +
                     (leave == Leave::Offered ? " offered" : " unsaved"));
        const std::vector<std::string> notice = TerminalDevice::smallNotice(80, 25, leave, cols, rows);
        ASSERT_LE(notice.size(), static_cast<size_t>(rows));
        ASSERT_FALSE(notice.empty());
        for (const std::string& r : notice) EXPECT_LE(r.size(), static_cast<size_t>(cols)) << r;
        if (cols >= 10 && rows >= 2) {
          const std::string all = joined(notice);
          const bool wayOut = leave == Leave::Offered
                                  ? all.find("Q leaves.") != std::string::npos ||
                                        all.find("press Q to leave") != std::string::npos
                                  : all.find("Unsaved: enlarge.") != std::string::npos ||
                                        all.find("unsaved changes, so Q does not leave") != std::string::npos;
          EXPECT_TRUE(wayOut) << all;
        }
      }
}
