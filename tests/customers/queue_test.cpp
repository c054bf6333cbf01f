#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "customers/buyer.h"
#include "customers/queue.h"
#include "platform/engine.h"
#include "platform/spline.h"
#include "tests/platform/math_expect.h"

namespace market::testing {
namespace {

using platform::Vec3;
using platform::testing::Near;
using State = Buyer::State;

// A straight line of places along +z from the stand at the origin, and buyers that stand where
// a test puts them. Service places record who came up where.
class QueueTest : public ::testing::Test {
 protected:
  void Lay(float lengthInUnits, int servicePlaces) {
    auto& line = engine.scene().Create("Line").AddComponent<platform::Spline>();
    line.SetControlPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, lengthInUnits}});
    queue.spline = line;
    queue.Init();
    for (int i = 0; i < servicePlaces; ++i)
      queue.cameUpActions.push_back([this](Buyer& b, int place) {
        served.emplace_back(b.gameObject().name, place);
        b.state = State::Serviced;
      });
  }

  // Joins the line and stands on its place in `state`.
  Buyer& Join(const std::string& name, State state) {
    auto& buyer = engine.scene().Create(name).AddComponent<Buyer>();
    buyer.Init();
    buyer.curQueue = &queue;
    buyer.transform().SetPosition(queue.Add(buyer));
    buyer.state = state;
    return buyer;
  }

  std::vector<std::string> Line() const {
    std::vector<std::string> names;
    for (const auto& b : queue.queue)
      names.push_back(b->gameObject().name);
    return names;
  }

  platform::Engine engine;
  Queue queue;
  std::vector<std::pair<std::string, int>> served;
};

TEST_F(QueueTest, FirstBuyerStandsAtTheFrontAndTheEntryIsTheSecondControlPoint) {
  Lay(10.0f, 1);
  EXPECT_FLOAT_EQ(queue.length, 12.0f);
  EXPECT_TRUE(Near(queue.GetControlPoint(), {0, 0, 1}));
  Buyer& first = Join("A", State::Walk);
  EXPECT_TRUE(Near(first.transform().position(), {0, 0, 0}));
  EXPECT_TRUE(Near(queue.GetOrderPos(6), {0, 0, 5}, 1e-3f));
}

TEST_F(QueueTest, ComingUpAtAPlaceWithoutAnActionTriggersNothing) {
  Lay(10.0f, 1);
  Join("A", State::Wait);
  Buyer& second = Join("B", State::Wait);
  queue.CameUp(second);
  EXPECT_TRUE(served.empty());
  EXPECT_EQ(second.state, State::Wait);
}

TEST_F(QueueTest, RemoveMovesUpTheFirstWaitingBuyerPastThoseBeingServed) {
  const struct {
    const char* name;
    int servicePlaces;
    std::vector<State> states;  // A, B, C, D in line order; A leaves
    std::vector<std::string> line;
  } cases[] = {
      {"one place", 1, {State::Serviced, State::Wait, State::Wait}, {"B", "C"}},
      {"two places",
       2,
       {State::Serviced, State::Serviced, State::Wait, State::Wait},
       {"C", "B", "D"}},
      {"everybody served", 3, {State::Serviced, State::Serviced, State::Serviced}, {"B", "C"}},
      {"walker behind", 2, {State::Serviced, State::Serviced, State::Walk}, {"C", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QueueTest::TearDown();
    queue = Queue();
    served.clear();
    Lay(10.0f, c.servicePlaces);
    std::vector<Buyer*> buyers;
    for (std::size_t i = 0; i < c.states.size(); ++i)
      buyers.push_back(&Join(std::string(1, static_cast<char>('A' + i)), c.states[i]));
    std::vector<Vec3> sentTo;
    for (Buyer* b : buyers)
      sentTo.push_back(b->targetPos());

    queue.Remove(*buyers[0]);
    EXPECT_EQ(Line(), c.line);
    for (std::size_t i = 1; i < buyers.size(); ++i) {
      Buyer& b = *buyers[i];
      if (c.states[i] == State::Serviced) {
        // Served buyers are not sent anywhere: they stay on the spot they are served on, even
        // when their index in the line drops.
        EXPECT_EQ(b.state, State::Serviced);
        EXPECT_EQ(b.targetPos(), sentTo[i]) << b.gameObject().name;
      } else {
        EXPECT_TRUE(Near(b.targetPos(), queue.GetOrderPos(b))) << b.gameObject().name;
      }
    }
  }
}

TEST_F(QueueTest, BuyerAlreadyOnItsNewPlaceIsServedInsideRemove) {
  Lay(10.0f, 1);
  Buyer& front = Join("A", State::Serviced);
  Buyer& next = Join("B", State::Wait);
  // B already stands at the front spot (it was pushed there): it reports at once.
  next.transform().SetPosition(queue.GetOrderPos(0));
  queue.Remove(front);
  EXPECT_EQ(served, (std::vector<std::pair<std::string, int>>{{"B", 0}}));
  EXPECT_EQ(next.state, State::Serviced);
}

TEST_F(QueueTest, CancelledServiceKeepsThePlaceAndReportsAgainOnIt) {
  Lay(10.0f, 1);
  Buyer& front = Join("A", State::Wait);
  Join("B", State::Wait);
  queue.CameUp(front);
  front.StartServiced();
  front.CancelServiced();
  EXPECT_EQ(queue.IndexOf(front), 0);
  // Standing on its place, it comes up again at once: the stand can serve it anew.
  EXPECT_EQ(served, (std::vector<std::pair<std::string, int>>{{"A", 0}, {"A", 0}}));
  // A buyer pushed off its place walks back first and reports only there.
  front.StartServiced();
  front.transform().SetPosition({0.5f, 0, 0});
  front.CancelServiced();
  EXPECT_EQ(front.state, State::Walk);
  EXPECT_EQ(served.size(), 2u);
  front.transform().SetPosition(queue.GetOrderPos(0));
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(served.size(), 3u);
}

TEST_F(QueueTest, SurplusBuyersShareTheFarEndAndMoveUpAsPlacesFree) {
  Lay(2.0f, 1);  // 2.4 places
  std::vector<Buyer*> line;
  for (const char* name : {"A", "B", "C", "D", "E"})
    line.push_back(&Join(name, State::Wait));
  const Vec3 farEnd{0, 0, 2};
  EXPECT_TRUE(Near(line[3]->transform().position(), farEnd, 1e-3f));
  EXPECT_TRUE(Near(line[4]->transform().position(), farEnd, 1e-3f));
  line[0]->state = State::Serviced;
  queue.Remove(*line[0]);
  EXPECT_TRUE(Near(line[2]->targetPos(), queue.GetOrderPos(1)));
  EXPECT_TRUE(Near(line[3]->targetPos(), {0, 0, 2.0f / 1.2f}, 1e-3f));
  EXPECT_TRUE(Near(line[4]->targetPos(), farEnd, 1e-3f));
}

}  // namespace
}  // namespace market::testing
