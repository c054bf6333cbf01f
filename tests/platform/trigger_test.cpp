#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "tests/platform/physics_fixture.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;
using testing::TriggerJournal;

class TriggerTest : public testing::PhysicsWorld {};

TEST_F(TriggerTest, EnterAndExitReachBothSidesOncePerVisit) {
  GameObject& player = Body("player", {5, 0, 0});
  Box("pad", {0, 0, 0}, {2, 1, 2}, true);
  Frame();
  EXPECT_TRUE(TakeJournal().empty());

  player.transform().SetPosition({0.5f, 0, 0});
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"pad.enter:player", "player.enter:pad"}));

  for (int i = 0; i < 5; ++i) {
    player.transform().Translate({0.05f, 0, 0});
    Frame();
  }
  EXPECT_TRUE(TakeJournal().empty()) << "staying inside repeats nothing";

  player.transform().SetPosition({5, 0, 0});
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"pad.exit:player", "player.exit:pad"}));
}

TEST_F(TriggerTest, OnlyABodyMeetingATriggerReports) {
  Box("trigger", {0, 0, 0}, {2, 2, 2}, true);
  Box("overlapping trigger", {0.5f, 0, 0}, {2, 2, 2}, true);
  Box("wall", {0, 0, 0.5f}, {2, 2, 2}, false);
  GameObject& walker = Body("walker", {-0.5f, 0, 0});
  walker.GetComponent<SphereCollider>()->radius = 0.2f;
  Frame();
  // No body: the two triggers ignore each other; solid on solid is blocking, not an event.
  EXPECT_EQ(TakeJournal(),
            (Lines{"trigger.enter:walker", "walker.enter:trigger",
                   "overlapping trigger.enter:walker", "walker.enter:overlapping trigger"}));
}

// A body that carries a trigger meets solid volumes as well, whether its collider was a trigger
// from the start or became one after some still frames, and stops when it is solid again.
TEST_F(TriggerTest, ABodysTriggerMeetsSolidVolumes) {
  for (const bool fromTheStart : {true, false}) {
    SCOPED_TRACE(fromTheStart ? "trigger from the start" : "turned trigger later");
    Engine fresh;
    journal.clear();
    GameObject& wall = fresh.scene().Create("wall");
    wall.AddComponent<BoxCollider>().size = {2, 2, 2};
    wall.AddComponent<TriggerJournal>(journal);
    GameObject& sensor = fresh.scene().Create("sensor");
    sensor.transform().SetPosition({0.5f, 0, 0});
    sensor.AddComponent<Rigidbody>().isKinematic = true;
    SphereCollider& reach = sensor.AddComponent<SphereCollider>();
    reach.isTrigger = fromTheStart;
    sensor.AddComponent<TriggerJournal>(journal);
    for (int i = 0; i < 3; ++i)
      fresh.Step(1.0 / 60.0);
    reach.isTrigger = true;
    fresh.Step(1.0 / 60.0);
    EXPECT_EQ(journal, (Lines{"wall.enter:sensor", "sensor.enter:wall"}));
    journal.clear();
    reach.isTrigger = false;
    fresh.Step(1.0 / 60.0);
    EXPECT_EQ(journal, (Lines{"wall.exit:sensor", "sensor.exit:wall"}));
  }
}

// Which colliders sit on a body is kept between frames; bodies coming and going must change it.
TEST_F(TriggerTest, ABodyAddedOrTakenAwayLaterChangesWhoReports) {
  Box("pad", {0, 0, 0}, {2, 1, 2}, true);
  GameObject& cart = scene.Create("cart");
  cart.AddComponent<SphereCollider>().radius = 0.5f;
  cart.AddComponent<TriggerJournal>(journal);
  Frame();
  EXPECT_TRUE(TakeJournal().empty()) << "no body yet";

  Rigidbody& body = cart.AddComponent<Rigidbody>();
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"pad.enter:cart", "cart.enter:pad"}));

  scene.DestroyImmediate(body);
  EXPECT_EQ(TakeJournal(), (Lines{"pad.exit:cart", "cart.exit:pad"}));
  Frame();
  EXPECT_TRUE(TakeJournal().empty()) << "without its body the cart meets nothing";
}

TEST_F(TriggerTest, DisabledComponentStillHearsButInactiveObjectDoesNot) {
  GameObject& player = Body("player", {0, 0, 0});
  GameObject& pad = Box("pad", {0, 0, 0}, {2, 1, 2}, true);
  player.GetComponent<TriggerJournal>()->SetEnabled(false);
  GameObject& child = scene.Create("child", &pad.transform());
  child.AddComponent<TriggerJournal>(journal);
  Frame();
  // The event goes to the components of the collider's own object, never to its children.
  EXPECT_EQ(TakeJournal(), (Lines{"pad.enter:player", "player.enter:pad"}));
}

// Ways a pair can end while the body is inside, and who is still there to hear the exit.
struct EndCase {
  const char* name;
  std::function<void(Scene&, GameObject& player, GameObject& pad)> end;
  Lines expected;
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndingAPairInsideSendsExitAtOnce) {
  GameObject& player = Body("player", {0, 0, 0});
  GameObject& pad = Box("pad", {0, 0, 0}, {2, 1, 2}, true);
  Frame();
  TakeJournal();

  GetParam().end(scene, player, pad);
  EXPECT_EQ(TakeJournal(), GetParam().expected) << "before the next frame";
  Frame();
  Frame();
  EXPECT_TRUE(TakeJournal().empty()) << "no second exit, no enter while ended";
}

const Lines kBothExit{"pad.exit:player", "player.exit:pad"};

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    ::testing::Values(
        EndCase{"DisablePadCollider",
                [](Scene&, GameObject&, GameObject& pad) {
                  pad.GetComponent<Collider>()->SetEnabled(false);
                },
                kBothExit},
        EndCase{"DisablePlayerCollider",
                [](Scene&, GameObject& player, GameObject&) {
                  player.GetComponent<Collider>()->SetEnabled(false);
                },
                kBothExit},
        EndCase{"DisablePlayerBody",
                [](Scene&, GameObject& player, GameObject&) {
                  player.GetComponent<Rigidbody>()->SetEnabled(false);
                },
                kBothExit},
        EndCase{"DeactivatePad", [](Scene&, GameObject&, GameObject& pad) { pad.SetActive(false); },
                Lines{"player.exit:pad"}},
        EndCase{"DeactivatePlayer",
                [](Scene&, GameObject& player, GameObject&) { player.SetActive(false); },
                Lines{"pad.exit:player"}},
        EndCase{"DestroyPadNow",
                [](Scene& scene, GameObject&, GameObject& pad) { scene.DestroyImmediate(pad); },
                Lines{"player.exit:pad"}},
        EndCase{"DestroyPadCollider",
                [](Scene& scene, GameObject&, GameObject& pad) {
                  scene.DestroyImmediate(*pad.GetComponent<Collider>());
                },
                kBothExit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DestroyAtEndOfFrameExitsThenAndReenablingEntersAgain) {
  Body("player", {0, 0, 0});
  GameObject& pad = Box("pad", {0, 0, 0}, {2, 1, 2}, true);
  GameObject& rug = Box("rug", {0, 0, 0}, {2, 1, 2}, true);
  Frame();
  rug.GetComponent<Collider>()->SetEnabled(false);
  TakeJournal();

  scene.Destroy(pad);
  EXPECT_TRUE(TakeJournal().empty());
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"player.exit:pad"}));

  rug.GetComponent<Collider>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"rug.enter:player", "player.enter:rug"}));
}

// Runs an action the first time its object hears an enter.
class OnEnter : public Component {
 public:
  explicit OnEnter(std::function<void(Collider&)> action) : action_(std::move(action)) {}
  void OnTriggerEnter(Collider& other) override {
    if (auto action = std::exchange(action_, nullptr)) action(other);
  }

 private:
  std::function<void(Collider&)> action_;
};

TEST_F(TriggerTest, CallbackDestroyingItsOwnObjectFinishesTheEnterThenExits) {
  GameObject& pickup = Box("pickup", {0, 0, 0}, {1, 1, 1}, true);
  pickup.AddComponent<OnEnter>([&](Collider&) { scene.DestroyImmediate(pickup); });
  pickup.AddComponent<TriggerJournal>(journal);  // destroyed before its turn: hears nothing
  Body("player", {0, 0, 0});
  Frame();
  EXPECT_EQ(TakeJournal(),
            (Lines{"pickup.enter:player", "player.enter:pickup", "player.exit:pickup"}));
  Frame();
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(TriggerTest, CallbackDestroyingAPairNotYetEnteredDropsItUnheard) {
  GameObject& first = Box("first", {0, 0, 0}, {1, 1, 1}, true);
  GameObject& second = Box("second", {0, 0, 0}, {1, 1, 1}, true);
  first.AddComponent<OnEnter>([&](Collider&) { scene.DestroyImmediate(second); });
  Body("player", {0, 0, 0});
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"first.enter:player", "player.enter:first"}));
}

TEST_F(TriggerTest, CallbackDestroyingTheBodyEndsEveryPairOfIt) {
  Ref<GameObject> player(Body("player", {0, 0, 0}));
  GameObject& trap = Box("trap", {0, 0, 0}, {1, 1, 1}, true);
  Box("pad", {0, 0, 0}, {1, 1, 1}, true);
  trap.AddComponent<OnEnter>([&](Collider& other) { scene.DestroyImmediate(other.gameObject()); });
  Frame();
  // The trap's own enter completes first; the pad's enter was still queued and is dropped.
  EXPECT_EQ(TakeJournal(), (Lines{"trap.enter:player", "trap.exit:player"}));
  EXPECT_FALSE(player);
}

TEST_F(TriggerTest, VolumesAreFoundFromTheirFarEndsAmongMany) {
  // Small pads all along the way, so a search that only looks near the body misses the long ones.
  for (int i = 0; i < 40; ++i)
    Box("small", {i - 20.0f, 0, 30}, {0.5f, 1, 0.5f}, true);
  Box("road", {0, 0, 0}, {40, 1, 2}, true);      // wider than anything else
  Box("counter", {0, 0, 10}, {10, 1, 2}, true);  // long, but not the widest kind
  Box("shelf", {-3, 0, 10}, {1, 1, 2}, true);
  Body("at road end", {19.8f, 0, 0}, 0.1f);
  Body("at counter end", {4.9f, 0, 10}, 0.1f);
  Frame();
  const Lines heard = TakeJournal();
  auto has = [&](const std::string& line) {
    return std::find(heard.begin(), heard.end(), line) != heard.end();
  };
  EXPECT_TRUE(has("road.enter:at road end"));
  EXPECT_TRUE(has("counter.enter:at counter end"));
  EXPECT_EQ(heard.size(), 4u);
}

// Shapes are kept from frame to frame; a pad that was seen far away and then reached by a change
// that leaves its own transform alone, or by a new size, must still meet the body.
TEST_F(TriggerTest, KeptShapesFollowTheirParentsAndSizes) {
  struct Case {
    std::string name;
    std::function<void(GameObject& holder, GameObject& pad, GameObject& body)> change;
  };
  const std::vector<Case> cases = {
      {"the holder moves the pad over",
       [](GameObject& holder, GameObject&, GameObject&) {
         holder.transform().SetPosition({0, 0, 0});
       }},
      {"the pad grows to reach",
       [](GameObject&, GameObject& pad, GameObject&) {
         pad.GetComponent<BoxCollider>()->size = {22, 1, 2};
       }},
      {"the body's sphere grows to reach",
       [](GameObject&, GameObject&, GameObject& body) {
         body.GetComponent<SphereCollider>()->radius = 10.5f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    journal.clear();
    GameObject& holder = fresh.scene().Create("holder");
    holder.transform().SetPosition({10, 0, 0});
    GameObject& pad = fresh.scene().Create("pad", &holder.transform());
    pad.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& body = fresh.scene().Create("body");
    body.AddComponent<Rigidbody>().isKinematic = true;
    body.AddComponent<SphereCollider>().radius = 0.5f;
    body.AddComponent<TriggerJournal>(journal);
    // Still frames first: a pass that finds nothing changed keeps what it found.
    for (int i = 0; i < 3; ++i)
      fresh.Step(1.0 / 60.0);
    ASSERT_TRUE(journal.empty());
    c.change(holder, pad, body);
    fresh.Step(1.0 / 60.0);
    EXPECT_EQ(journal, Lines{"body.enter:pad"});
  }
}

// Sphere bodies against box triggers at the edges of the box.
struct EdgeCase {
  const char* name;
  Vec3 boxScale;
  float boxYawDegrees;
  Vec3 bodyScale;
  Vec3 bodyPosition;
  bool overlaps;
};

class SphereBoxEdgeTest : public TriggerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SphereBoxEdgeTest, EntersOnlyWhenTheShapesShareAPoint) {
  const EdgeCase& c = GetParam();
  GameObject& box = Box("box", {0, 0, 0}, {2, 2, 2}, true);
  box.transform().SetLocalScale(c.boxScale);
  box.transform().SetLocalRotation(EulerDegrees({0, c.boxYawDegrees, 0}));
  GameObject& body = Body("body", c.bodyPosition, 0.5f);
  body.transform().SetLocalScale(c.bodyScale);
  Frame();
  EXPECT_EQ(!TakeJournal().empty(), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereBoxEdgeTest,
    ::testing::Values(
        EdgeCase{"JustInsideFace", {1, 1, 1}, 0, {1, 1, 1}, {1.45f, 0, 0}, true},
        EdgeCase{"JustOutsideFace", {1, 1, 1}, 0, {1, 1, 1}, {1.55f, 0, 0}, false},
        // Inside the box's bounds around the sphere but clear of the rounded corner.
        EdgeCase{"OffTheCorner", {1, 1, 1}, 0, {1, 1, 1}, {1.4f, 0, 1.4f}, false},
        EdgeCase{"OnTheCorner", {1, 1, 1}, 0, {1, 1, 1}, {1.3f, 0, 1.3f}, true},
        EdgeCase{"CentreInside", {1, 1, 1}, 0, {1, 1, 1}, {0.2f, 0.1f, 0}, true},
        EdgeCase{"TurnedBoxCornerReaches", {1, 1, 1}, 45, {1, 1, 1}, {1.8f, 0, 0}, true},
        EdgeCase{"TurnedBoxFaceMisses", {1, 1, 1}, 45, {1, 1, 1}, {1.1f, 0, 1.1f}, false},
        EdgeCase{"StretchedBoxReaches", {2, 1, 1}, 0, {1, 1, 1}, {2.45f, 0, 0}, true},
        EdgeCase{"StretchedBoxMisses", {2, 1, 1}, 0, {1, 1, 1}, {2.55f, 0, 0}, false},
        EdgeCase{"StretchedTurnedBox", {2, 1, 1}, 90, {1, 1, 1}, {0, 0, 2.45f}, true},
        EdgeCase{"SphereGrowsByLargestAxis", {1, 1, 1}, 0, {1, 3, 1}, {2.4f, 0, 0}, true},
        EdgeCase{"SphereScaledBeyondReach", {1, 1, 1}, 0, {1, 3, 1}, {2.6f, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, TurnedBoxBodiesMeetByTheirRealOutline) {
  // Bounds around a box turned by 45 degrees overlap long before the boxes do.
  GameObject& crate = Box("crate", {0, 0, 0}, {2, 2, 2}, true);
  crate.transform().SetLocalRotation(EulerDegrees({0, 45, 0}));
  GameObject& cart = scene.Create("cart");
  cart.AddComponent<Rigidbody>();
  cart.AddComponent<BoxCollider>().size = {2, 2, 2};
  cart.transform().SetLocalRotation(EulerDegrees({0, 45, 0}));
  cart.transform().SetPosition({1.9f, 0, 1.9f});  // corner to corner gap 1.9*sqrt2 - 2 > 0
  Frame();
  EXPECT_TRUE(TakeJournal().empty());
  cart.transform().SetPosition({1.3f, 0, 1.3f});
  Frame();
  EXPECT_EQ(TakeJournal(), (Lines{"crate.enter:cart"}));
}

}  // namespace
}  // namespace platform
