// The toast list: five newest kept in order, 4.5 s of game time each.
#include <gtest/gtest.h>
#include "core/toast.h"

TEST(Toast, KeepsTheFiveNewestInOrder) {
  toasts.clear();
  for (int i = 0; i < 6; i++) Toast("t" + std::to_string(i), {1, 2, 3, 255});
  ASSERT_EQ(toasts.size(), 5u);
  for (int i = 0; i < 5; i++) EXPECT_EQ(toasts[i].text, "t" + std::to_string(i + 1));
  EXPECT_FLOAT_EQ(toasts[0].timeLeft, 4.5f);
}

TEST(Toast, LivesFourAndAHalfSeconds) {
  toasts.clear();
  Toast("old", {1, 2, 3, 255});
  for (int i = 0; i < 8; i++) TickToasts(0.25f);  // 2 s
  Toast("new", {1, 2, 3, 255});
  for (int i = 0; i < 10; i++) TickToasts(0.25f);  // "old" is 4.5 s old
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "new");
  for (int i = 0; i < 7; i++) TickToasts(0.25f);
  EXPECT_EQ(toasts.size(), 1u);
  TickToasts(0.25f);
  EXPECT_TRUE(toasts.empty());
}

TEST(Toast, TextIsDataNotAFormat) {
  toasts.clear();
  Toast("100%s %d%%", {1, 2, 3, 255});
  EXPECT_EQ(toasts[0].text, "100%s %d%%");
}
