#include "platform/broad_phase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace {

struct QueryCase {
  const char* name;
  Bounds query;
  std::vector<std::uint32_t> expected;
};

// Boxes along x: two small ones apart, one wide floor under everything, one that starts far to
// the left, and one whose side touches box 0.
const std::vector<Bounds> kBoxes = {
    {{0, 0, 0}, {0.5f, 0.5f, 0.5f}},  // 0: x -0.5..0.5
    {{5, 0, 0}, {0.5f, 0.5f, 0.5f}},  // 1: x 4.5..5.5
    {{0, -1, 0}, {20, 0.25f, 20}},    // 2: the floor, wider than the sweep takes
    {{-3, 0, 0}, {4, 0.5f, 0.5f}},    // 3: x -7..1, the widest swept box
    {{1, 0, 0}, {0.5f, 0.5f, 0.5f}},  // 4: x 0.5..1.5, touching box 0
};

const std::vector<QueryCase> kCases = {
    {"OverTheFirstBox", {{0, 0, 0}, {0.1f, 0.1f, 0.1f}}, {0, 3}},
    {"DownToTheFloor", {{5, -0.5f, 0}, {0.1f, 0.5f, 0.1f}}, {1, 2}},
    {"FarLeftReachesTheLongBox", {{-6, 0, 0}, {0.1f, 0.1f, 0.1f}}, {3}},
    {"TouchingCounts", {{0.5f, 0, 0}, {0, 0.1f, 0.1f}}, {0, 3, 4}},
    {"AboveEverything", {{0, 5, 0}, {10, 0.1f, 10}}, {}},
    {"Everything", {{0, 0, 0}, {30, 30, 30}}, {0, 1, 2, 3, 4}},
};

// The first queries after a build scan the boxes in order and later ones use the sorted index:
// both must give the same answers, in increasing order.
TEST(BroadPhaseTest, ScannedAndSortedQueriesGiveTheSameBoxes) {
  BroadPhase phase;
  phase.Build(kBoxes);
  const int rounds = BroadPhase::kScannedQueries / static_cast<int>(kCases.size()) + 2;
  for (int round = 0; round < rounds; ++round) {
    for (const QueryCase& c : kCases) {
      std::vector<std::uint32_t> found = {99};  // answers are appended
      phase.Query(c.query, found);
      std::vector<std::uint32_t> expected = {99};
      expected.insert(expected.end(), c.expected.begin(), c.expected.end());
      EXPECT_EQ(found, expected) << c.name << " in round " << round;
    }
  }
}

// A new build drops the old boxes, whether or not the old ones had been sorted.
TEST(BroadPhaseTest, RebuildForgetsTheOldBoxes) {
  BroadPhase phase;
  phase.Build(kBoxes);
  std::vector<std::uint32_t> found;
  for (int i = 0; i <= BroadPhase::kScannedQueries; ++i) {
    found.clear();
    phase.Query({{5, 0, 0}, {0.1f, 0.1f, 0.1f}}, found);
  }
  EXPECT_EQ(found, (std::vector<std::uint32_t>{1}));
  const std::vector<Bounds> one = {{{5, 0, 0}, {1, 1, 1}}};
  phase.Build(one);
  found.clear();
  phase.Query({{5, 0, 0}, {0.1f, 0.1f, 0.1f}}, found);
  EXPECT_EQ(found, (std::vector<std::uint32_t>{0}));
}

}  // namespace
}  // namespace platform
