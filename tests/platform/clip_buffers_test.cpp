#include "platform/clip_buffers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform {
namespace {

// A device's buffers as numbers: which were made and which dropped.
class ClipBuffersTest : public ::testing::Test {
 protected:
  int For(const std::shared_ptr<const AudioClip>& clip) {
    return buffers_.For(
        clip, [this](const AudioClip&) { return ++made_; },
        [this](int id) { dropped_.push_back(id); });
  }
  void DropUnused() {
    buffers_.DropUnused([this](int id) { dropped_.push_back(id); });
  }
  static std::shared_ptr<const AudioClip> Clip() {
    return std::make_shared<AudioClip>("Buy", std::vector<float>(100, 0.0f), 1000);
  }

  ClipBuffers<int> buffers_;
  int made_ = 0;
  std::vector<int> dropped_;
};

TEST_F(ClipBuffersTest, EachClipIsUploadedOnceWhileSomeoneHoldsIt) {
  const auto buy = Clip();
  const auto money = Clip();
  EXPECT_EQ(For(buy), 1);
  EXPECT_EQ(For(money), 2);
  EXPECT_EQ(For(buy), 1) << "a second voice of a clip shares its buffer";
  DropUnused();
  EXPECT_TRUE(dropped_.empty()) << "held clips keep their buffers";
  EXPECT_EQ(made_, 2);
}

TEST_F(ClipBuffersTest, ABufferGoesWithItsLastHolder) {
  auto buy = Clip();
  const auto money = Clip();
  For(buy);
  For(money);
  buy.reset();
  DropUnused();
  EXPECT_EQ(dropped_, std::vector<int>{1});
  buffers_.DropAll([this](int id) { dropped_.push_back(id); });
  EXPECT_EQ(dropped_, (std::vector<int>{1, 2})) << "closing the device drops the rest";
}

// The allocator may put a new clip where an expired one lived; it must not play the old samples.
TEST_F(ClipBuffersTest, ANewClipWhereAnOldOneLivedGetsItsOwnBuffer) {
  const auto place = Clip();  // the address both clips are seen at
  auto first = std::make_shared<int>(0);
  EXPECT_EQ(For(std::shared_ptr<const AudioClip>(first, place.get())), 1);
  first.reset();
  const auto second = std::make_shared<int>(0);
  EXPECT_EQ(For(std::shared_ptr<const AudioClip>(second, place.get())), 2);
  EXPECT_EQ(dropped_, std::vector<int>{1});
}

}  // namespace
}  // namespace platform
