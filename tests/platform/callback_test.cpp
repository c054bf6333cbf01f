#include "platform/callback.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace platform {
namespace {

int Twice(int value) {
  return 2 * value;
}

TEST(CallbackTest, EmptyUntilGivenACallable) {
  Callback<int(int)> none;
  Callback<int(int)> null = nullptr;
  int (*missing)(int) = nullptr;
  Callback<int(int)> fromNullPointer = missing;
  for (const auto* empty : {&none, &null, &fromNullPointer}) {
    EXPECT_FALSE(*empty);
    EXPECT_TRUE(*empty == nullptr);
  }
  Callback<int(int)> function = Twice;
  ASSERT_TRUE(function);
  EXPECT_EQ(function(21), 42);
}

// A callable whose copy must run, kept in place and (too large for the place) on the heap; its
// capture counts its owners, so a lost or doubled copy shows.
TEST(CallbackTest, CopiesAndMovesKeepEachCallableOnce) {
  auto owners = std::make_shared<int>(0);
  const std::array<Callback<long()>, 2> kept = {
      Callback<long()>([owners] { return owners.use_count(); }),
      Callback<long()>(
          [owners, padding = std::array<char, 64>{}] { return owners.use_count() + padding[0]; }),
  };
  EXPECT_EQ(owners.use_count(), 3);
  for (const Callback<long()>& original : kept) {
    SCOPED_TRACE(&original == &kept[0] ? "in place" : "on the heap");
    {
      Callback<long()> copy = original;
      EXPECT_EQ(owners.use_count(), 4);
      Callback<long()> moved = std::move(copy);
      EXPECT_FALSE(copy);
      EXPECT_EQ(moved(), 4);
      moved = original;  // over a callable it already holds
      EXPECT_EQ(owners.use_count(), 4);
      moved = moved;
      EXPECT_EQ(moved(), 4);
      moved = nullptr;
      EXPECT_EQ(owners.use_count(), 3);
    }
    EXPECT_EQ(owners.use_count(), 3);
  }
}

TEST(CallbackTest, CallsTheStoredCallableWithItsOwnState) {
  int calls = 0;
  Callback<void()> counter = [&calls, seen = 0]() mutable { calls = ++seen; };
  Callback<void()> copy = counter;
  counter();
  counter();
  copy();
  EXPECT_EQ(calls, 1);  // kept as plain bytes, the copy still counts on its own
  counter();
  EXPECT_EQ(calls, 3);

  // Arguments reach the callable as given: a reference stays one, a string is moved in.
  Callback<void(int&, std::string)> write = [](int& out, std::string text) {
    out = static_cast<int>(text.size());
  };
  int size = 0;
  write(size, std::string(100, 'x'));
  EXPECT_EQ(size, 100);
}

}  // namespace
}  // namespace platform
