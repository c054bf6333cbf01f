/*
 * Walks agents over a flat floor and checks the routes they take round box obstacles and each
 * other. SetDestination() plans a route whose points show in corners(); engine steps then move the
 * agent along it and plan again when obstacles change. Other tests look at obstacle footprints
 * alone, or compare a long-used graph with fresh ones. The floor is set once an engine exists and
 * before an agent is given a destination.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/nav_agent.h"
#include "platform/nav_graph.h"
#include "platform/nav_obstacle.h"
#include "platform/navigation.h"

namespace platform {
namespace {

// Gives each test its own engine with an empty floor of 40 by 40 units around the origin, so
// obstacles of one test do not reach the next.
class NavigationTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();

  NavigationTest() { Navigation::Current().SetFloor({-20, -20}, {20, 20}); }

  NavMeshAgent& Agent(Vec3 at, float speed = 4.0f) {
    GameObject& go = scene.Create("agent");
    go.transform().SetPosition(at);
    NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
    agent.speed = speed;
    agent.acceleration = 20.0f;
    return agent;
  }

  // The size applies along the box's own axes, before the yaw: a wall long in z lies along x after
  // 90 degrees.
  NavObstacle& Wall(Vec3 center, Vec3 size, float yawDegrees = 0) {
    GameObject& go = scene.Create("wall");
    go.transform().SetPosition(center);
    go.transform().SetRotation(EulerDegrees({0, yawDegrees, 0}));
    NavObstacle& wall = go.AddComponent<NavObstacle>();
    wall.size = size;
    return wall;
  }

  // Advances simulated time in steps of 1/60 s, dropping any part of a frame: Run(0.1f) is six
  // steps.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine.Step(1.0 / 60.0);
  }
};

TEST_F(NavigationTest, WalksStraightAcrossOpenFloorAndStopsOnTheSpot) {
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  Run(1.0f);
  // One second at speed 4 covers at most 4 units; 2.5 leaves room for the start from rest.
  EXPECT_GT(agent.transform().position().x, 2.5f) << "moving at close to full speed";
  Run(2.0f);
  EXPECT_LT(HorizontalDistance(agent.transform().position(), {8, 0, 0}), 1e-4f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FLOAT_EQ(glm::length(agent.velocity()), 0.0f);
  EXPECT_GT(agent.transform().forward().x, 0.99f) << "faces where it walked";
}

TEST_F(NavigationTest, WallThatStretchesAtRunTimeIsWalkedAroundWithoutBeingTold) {
  NavObstacle& wall = Wall({0, 0, 4}, {1, 1, 2});  // clear of the straight line at first
  NavMeshAgent& agent = Agent({-5, 0, 0}, 2.0f);
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // The start is not among the corners, so a straight route has just its destination.
  EXPECT_EQ(agent.corners().size(), 1u);
  wall.transform().SetLocalScale({1, 1, 6});  // now it reaches across z = -2..10
  // SetDestination() is not called again: the agent has to notice the change by itself within
  // these six frames.
  Run(0.1f);
  EXPECT_GE(agent.corners().size(), 2u) << "the route bends round the grown wall";
  // The detour round the end at z = -2 is about 11 units long, and ten seconds at speed 2 allow
  // for 20.
  Run(10.0f);
  EXPECT_LT(HorizontalDistance(agent.transform().position(), {5, 0, 0}), 1e-3f);
}

// The footprint is kept between frames; whatever moves the box, above it or on it, shows at once.
TEST(NavObstacleFootprint, FollowsEveryChangeOfThePlacementOrTheBox) {
  // The expected values are in the floor plane, so y in center and halfExtent stands for world z.
  // The angle is in radians.
  struct Case {
    const char* name;
    std::function<void(Transform& parent, NavObstacle& wall)> change;
    Vec2 center;
    Vec2 halfExtent;
    float angle;
  };
  const float quarter = glm::radians(90.0f);
  const std::vector<Case> cases = {
      {"nothing", [](Transform&, NavObstacle&) {}, {2, 0}, {1, 2}, 0},
      {"parent moved",
       [](Transform& parent, NavObstacle&) {
         parent.SetPosition({0, 0, 5});
       },
       {2, 5},
       {1, 2},
       0},
      {"parent turned",
       [](Transform& parent, NavObstacle&) {
         // The yaw takes the child's offset (2, 0, 0) to (0, 0, -2). The half extent stays the
         // same, because the angle carries the turn of the box.
         parent.SetRotation(EulerDegrees({0, 90, 0}));
       },
       {0, -2},
       {1, 2},
       quarter},
      {"parent stretched",
       [](Transform& parent, NavObstacle&) {
         // The scale acts on the offset as well as on the box: the centre goes from 2 to 4 and the
         // half width from 1 to 2.
         parent.SetLocalScale({2, 1, 1});
       },
       {4, 0},
       {2, 2},
       0},
      {"box resized",
       [](Transform&, NavObstacle& wall) {
         wall.size = {6, 1, 4};
       },
       {2, 0},
       {3, 2},
       0},
      {"box shifted",
       [](Transform&, NavObstacle& wall) {
         wall.center = {0, 0, 1};
       },
       {2, 1},
       {1, 2},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& parent = engine.scene().Create("stand");
    GameObject& child = engine.scene().Create("wall", &parent.transform());
    child.transform().SetLocalPosition({2, 0, 0});
    NavObstacle& wall = child.AddComponent<NavObstacle>();
    wall.size = {2, 1, 4};
    (void)wall.Footprint();
    // The footprint has been asked for just before, so a value is already kept. Without that call
    // the change would precede the first computation and a stale result could not show.
    c.change(parent.transform(), wall);
    const NavBox box = wall.Footprint();
    EXPECT_NEAR(box.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(box.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(box.halfExtent.x, c.halfExtent.x, 1e-5f);
    EXPECT_NEAR(box.halfExtent.y, c.halfExtent.y, 1e-5f);
    EXPECT_NEAR(box.angle, c.angle, 1e-5f);
  }
}

TEST_F(NavigationTest, RouteGoesAroundAWallAndNeverThroughIt) {
  Wall({0, 0, 0}, {1, 1, 10});  // a wall across the straight line, x = -0.5..0.5, z = -5..5
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  ASSERT_GE(agent.corners().size(), 2u);
  for (int i = 0; i < 60 * 8; ++i) {
    engine.Step(1.0 / 60.0);
    const Vec3 p = agent.transform().position();
    // The wall's half sizes are widened by the agent's radius, since its edge must stay out and
    // not just its centre. The 0.05 is slack, and the agent is inside only when both axes say so.
    ASSERT_FALSE(std::abs(p.x) < 0.5f + agent.radius - 0.05f &&
                 std::abs(p.z) < 5.0f + agent.radius - 0.05f)
        << "inside the wall at " << p.x << ", " << p.z;
  }
  EXPECT_LT(HorizontalDistance(agent.transform().position(), {5, 0, 0}), 1e-4f);
}

// The check stops adding the route up early; it must answer as the whole sum would, on either
// side of each corner and exactly at the total.
TEST_F(NavigationTest, RemainsLessThanAgreesWithTheWholeRoute) {
  Wall({0, 0, 0}, {1, 1, 10});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  ASSERT_GE(agent.corners().size(), 2u);
  const float total = agent.remainingDistance();
  // The neighbouring floats on either side of the total test the comparison at its edge: a
  // distance equal to the total must give false.
  std::vector<float> distances = {
      0.0f, -1.0f, total, std::nextafter(total, 0.0f), std::nextafter(total, 100.0f), total * 2.0f};
  Vec3 from = agent.transform().position();
  float along = 0.0f;
  // Adds the legs in route order from the agent's position, so along takes the partial sums at
  // which an early stop could go wrong.
  for (const Vec3& corner : agent.corners()) {
    along += HorizontalDistance(from, corner);
    from = corner;
    distances.insert(distances.end(), {along, std::nextafter(along, 0.0f)});
  }
  for (float d : distances)
    EXPECT_EQ(agent.RemainsLessThan(d), total < d) << d << " of " << total;
}

TEST_F(NavigationTest, RotatedObstacleBlocksAlongItsOwnAxes) {
  // The wall now covers x = -5..5 and z = -0.5..0.5. The two points below would give the opposite
  // answers without the turn.
  Wall({0, 0, 0}, {1, 1, 10}, 90.0f);  // now lies along x
  EXPECT_FALSE(Navigation::Current().IsWalkable({4, 0, 0}, 0.3f));
  EXPECT_TRUE(Navigation::Current().IsWalkable({0, 0, 4}, 0.3f));
}

TEST_F(NavigationTest, UnreachableDestinationLeadsToTheNearestWalkablePoint) {
  Wall({5, 0, 0}, {4, 1, 4});
  NavMeshAgent& agent = Agent({-5, 0, 0});
  // The target lies inside the box, nearer its west face (x = 3) than any other.
  EXPECT_FALSE(agent.SetDestination({4, 0, 0}));
  // A false result still leaves a route: the agent walks to a substitute point, about its radius
  // short of the face at x = 3.
  Run(6.0f);
  const Vec3 p = agent.transform().position();
  EXPECT_NEAR(p.x, 3.0f - agent.radius, 0.2f);
  EXPECT_NEAR(p.z, 0.0f, 0.2f);
  EXPECT_TRUE(Navigation::Current().IsWalkable(p, agent.radius));
}

TEST_F(NavigationTest, ObstacleAppearingMidWalkMakesAgentsReplan) {
  NavMeshAgent& agent = Agent({-6, 0, 0});
  agent.SetDestination({6, 0, 0});
  // At speed 4 the agent is at most 2 units from its start at x = -6, so the wall appears well
  // ahead of it.
  Run(0.5f);
  Wall({0, 0, 0}, {1, 1, 6});
  Run(8.0f);
  EXPECT_LT(HorizontalDistance(agent.transform().position(), {6, 0, 0}), 1e-4f);
}

TEST_F(NavigationTest, WalkersStepAsideButStandingAgentsKeepTheirPlace) {
  NavMeshAgent& standing = Agent({0, 0, 0});
  NavMeshAgent& walker = Agent({-4, 0, 0.1f});
  walker.SetDestination({4, 0, 0.1f});
  float closest = 100.0f;
  for (int i = 0; i < 60 * 4; ++i) {
    engine.Step(1.0 / 60.0);
    // Keeps the smallest distance over the whole walk, as the two are near each other for only
    // part of it.
    closest = std::min(closest, HorizontalDistance(walker.transform().position(),
                                                   standing.transform().position()));
  }
  EXPECT_GT(closest, standing.radius + walker.radius - 0.1f);
  EXPECT_LT(HorizontalDistance(standing.transform().position(), {0, 0, 0}), 1e-6f);
  EXPECT_LT(HorizontalDistance(walker.transform().position(), {4, 0, 0.1f}), 1e-4f);
}

TEST_F(NavigationTest, WalkerGetsPastALineOfPeopleStandingAcrossItsWay) {
  // A queue across the route: its places are closer together than a walker is wide.
  for (int i = -2; i <= 2; ++i)
    Agent({0, 0, i * 0.83f});
  // The five stand at z = -1.66 to 1.66, and this walker heads between those at 0 and 0.83. Ten
  // seconds at speed 3 leave ample time for a detour on a way of 8 units.
  NavMeshAgent& walker = Agent({-4, 0, 0.3f}, 3.0f);
  walker.SetDestination({4, 0, 0.3f});
  Run(10.0f);
  EXPECT_LT(HorizontalDistance(walker.transform().position(), {4, 0, 0.3f}), 1e-4f);
}

// A graph keeps what the places it was asked about see; routes between places asked for again
// and again, among many others and with start and goal swapped, are those a fresh graph finds.
TEST(NavGraphRoutes, KeptSightsGiveTheRoutesOfAFreshGraph) {
  const std::vector<NavBox> boxes = {
      {{0, 0}, {0.5f, 5}, 0}, {{4, 3}, {2, 0.5f}, 0.4f}, {{-4, -3}, {1, 1}, 0.8f}};
  // Builds a graph that has answered nothing yet, to serve as the reference for each query.
  auto fresh = [&] { return NavGraph({-10, -10}, {10, 10}, 0.3f, boxes); };
  const NavGraph kept = fresh();
  std::vector<Vec2> places;
  // 17 and 15 share no factor, so the pairs would repeat only after 255 steps and these 150 places
  // all differ.
  for (int i = 0; i < 150; ++i)  // more places than the graph keeps
    places.push_back({static_cast<float>(i % 17) - 8.0f, static_cast<float>(i * 7 % 15) - 7.0f});
  int bent = 0;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < places.size(); ++i) {
      // The goals fall on 30 of the places, each used by five starts in a round, so the same goal
      // keeps coming back among others.
      const Vec2 from = places[i], to = places[(i * 5 + 3) % places.size()];
      for (const auto& [a, b] : {std::pair{from, to}, std::pair{to, from}}) {
        const std::vector<Vec2> route = kept.FindPath(a, b);
        ASSERT_EQ(route, fresh().FindPath(a, b))
            << a.x << "," << a.y << " to " << b.x << "," << b.y;
        // Two points make a straight route, so a third means a bend.
        bent += route.size() > 2;
      }
    }
  }
  // Keeps the comparison from passing on nothing but straight or empty routes.
  EXPECT_GT(bent, 50) << "most routes should bend round a box";
}

TEST(NavigationDeterminism, SameSceneGivesTheSameWalks) {
  auto walk = [] {
    Engine engine;
    Navigation::Current().SetFloor({-20, -20}, {20, 20});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
      GameObject& go = engine.scene().Create("agent");
      // The agents start crowded together and their goals fan out from z = -3 to 2, so their walks
      // can affect one another.
      go.transform().SetPosition({-6.0f + i * 0.2f, 0, static_cast<float>(i % 3) * 0.3f});
      agents.push_back(&go.AddComponent<NavMeshAgent>());
      agents.back()->SetDestination({6.0f, 0, static_cast<float>(i) - 3.0f});
    }
    for (int f = 0; f < 120; ++f)
      engine.Step(1.0 / 60.0);
    std::vector<Vec3> out;
    for (auto* a : agents)
      out.push_back(a->transform().position());
    return out;
  };
  // Compared exactly, without a tolerance: the slightest difference between the runs counts.
  EXPECT_EQ(walk(), walk());
}

}  // namespace
}  // namespace platform
