/*
 * Checks the scene: the order of lifecycle hooks, delayed and immediate destruction, transforms,
 * lookups and the answers kept between frames. Probe components write lines such as "a.Awake" to a
 * journal, and comparing the whole journal shows missing and extra hooks as well as wrong order.
 * Tests of kept answers ask once, make a change and ask again, since only an answer given before
 * the change can go stale. The table tests for hierarchy changes and for changes made by hooks
 * build a new engine for every case, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/prefab.h"
#include "tests/platform/math_expect.h"

namespace platform {
namespace {

// Records every lifecycle hook it receives, tagged with its own label.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string label_;
};

class SceneTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<std::string> journal;
  void Frame() { engine.Step(1.0 / 60.0); }
};

TEST_F(SceneTest, LifecycleRunsInEngineOrder) {
  GameObject& go = scene.Create("a");
  go.AddComponent<Probe>(journal, "a");
  Frame();
  Frame();
  // Start comes once, just before the first Update; the second frame adds only Update and
  // LateUpdate, which makes seven lines.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, ConstructionDefersWakeUntilFieldsAreSet) {
  {
    // While this object lives, new components are not woken. The end of its scope wakes them in
    // the order they were created, each with Awake and then OnEnable.
    Scene::Construction build(scene);
    scene.Create("a").AddComponent<Probe>(journal, "a");
    scene.Create("b").AddComponent<Probe>(journal, "b");
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(SceneTest, InactiveParentHoldsBackChildrenUntilActivated) {
  GameObject& parent = scene.Create("parent");
  parent.SetActive(false);
  GameObject& child = scene.Create("child", &parent.transform());
  child.AddComponent<Probe>(journal, "child");
  Frame();
  // Under an inactive parent even Awake is held back, not just OnEnable.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // Activation wakes the child inside the call, with no frame needed.
  EXPECT_EQ(journal, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(journal.back(), "child.OnDisable");
}

TEST_F(SceneTest, ThreeKindsOfDestructionEmptyHandles) {
  GameObject& atEnd = scene.Create("atEnd");
  GameObject& delayed = scene.Create("delayed");
  GameObject& now = scene.Create("now");
  GameObject& child = scene.Create("child", &now.transform());
  // Handles turn empty when their object goes; the plain references above must not be used after
  // that.
  Ref<GameObject> atEndRef(atEnd), delayedRef(delayed), nowRef(now), childRef(child);

  scene.Destroy(atEnd);
  scene.Destroy(delayed, 0.5f);
  scene.DestroyImmediate(now);
  EXPECT_FALSE(nowRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_TRUE(atEndRef) << "a plain Destroy waits for the end of the frame";
  Frame();
  EXPECT_FALSE(atEndRef);
  EXPECT_TRUE(delayedRef);
  // One frame has already run since the delayed destruction was asked for, so 29 more make the 30
  // that 0.5 s takes.
  for (int i = 0; i < 29; ++i)
    Frame();  // 0.5 s at 60 fps
  EXPECT_FALSE(delayedRef);
}

TEST_F(SceneTest, ComponentMayDestroyItsOwnObjectDuringUpdate) {
  class SelfDestruct : public Component {
   public:
    // The object goes while this method of its own component is still running, so nothing here may
    // touch the component after the call.
    void Update() override { gameObject().scene().DestroyImmediate(gameObject()); }
  };
  GameObject& go = scene.Create("doomed");
  // Added before the probe so that it updates first; the probe must then get no Update, though it
  // still gets its OnDestroy.
  go.AddComponent<SelfDestruct>();
  go.AddComponent<Probe>(journal, "later");
  Ref<GameObject> ref(go);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "later.Update"), 0);
  EXPECT_EQ(journal.back(), "later.OnDestroy");
  // One more frame, to show that the loop has not kept the destroyed components.
  Frame();
}

TEST_F(SceneTest, WorldAndLocalConversionsFollowTheHierarchy) {
  GameObject& parent = scene.Create("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = scene.Create("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});

  // Scale comes first, then the turn, then the move: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0),
  // then (12, 0, 0).
  const Vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 12.0f, 1e-4f);  // local +z turned 90 degrees about y is +x, scaled by 2
  EXPECT_NEAR(world.z, 0.0f, 1e-4f);
  const Vec3 back = parent.transform().InverseTransformPoint(world);
  EXPECT_NEAR(back.z, 1.0f, 1e-4f);

  // The second argument keeps the world placement, so the local values are rewritten. The local
  // scale goes from 1 to 2 because the parent's 2 no longer multiplies it.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 12.0f, 1e-4f) << "world placement stays";
  EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-4f);
}

// A moving object's position is found without its whole matrix; it must be that matrix's last
// column to the bit, signed zeros and values that are not finite included.
TEST_F(SceneTest, PositionIsTheWorldMatrixColumnToTheBit) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    bool parented;
    Vec3 local;
    Quat rotation;
  };
  const Quat turned = EulerDegrees({10, 90, 30});
  const Case cases[] = {
      {"at the top, negative zeros", false, {-0.0f, 2.0f, -0.0f}, kIdentityRotation},
      {"under a turned parent", true, {0.25f, -3.0f, 1e-3f}, turned},
      {"under a parent, negative zeros", true, {-0.0f, -0.0f, -0.0f}, turned},
      {"tiny and huge values", true, {1e-40f, 3e30f, -1e-38f}, kIdentityRotation},
      {"an infinite position", true, {kInf, 0.0f, 1.0f}, kIdentityRotation},
      {"a position that is not a number", false, {0.0f, kNaN, 1.0f}, kIdentityRotation},
      {"a rotation that is not a number", true, {1.0f, 2.0f, 3.0f}, Quat(kNaN, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& parent = scene.Create("parent");
    // A negative zero, a turn and a negative scale in the parent make the signs of products and
    // zeros matter.
    parent.transform().SetLocalPosition({-0.0f, 4.0f, -7.5f});
    parent.transform().SetLocalRotation(EulerDegrees({0, -35, 5}));
    parent.transform().SetLocalScale({2.0f, -0.5f, 3.0f});
    GameObject& object = scene.Create("object", c.parented ? &parent.transform() : nullptr);
    object.transform().SetLocalPosition(c.local);
    object.transform().SetLocalRotation(c.rotation);
    // Asked before the matrix. In the other order the position could simply be read from a
    // finished matrix, and the shorter way would go untested.
    const Vec3 quick = object.transform().position();
    // The matrix is stored by columns, so index 3 is the translation; the conversion drops the
    // fourth component.
    const Vec3 column(object.transform().localToWorldMatrix()[3]);
    // Bits are compared first, which tells -0 from 0. Where a component is not a number, its bits
    // may differ between two ways of computing it, so only the places of such components have to
    // agree.
    EXPECT_TRUE(SameBits(quick, column) ||
                (glm::any(glm::isnan(quick)) && glm::isnan(quick) == glm::isnan(column)))
        << quick.x << " " << quick.y << " " << quick.z << " vs " << column.x << " " << column.y
        << " " << column.z;
  }
}

// A position kept while the matrix is still to be found must follow later moves of the object
// and of anything above it.
TEST_F(SceneTest, KeptPositionFollowsMovesAboveAndOfItsOwn) {
  GameObject& root = scene.Create("root");
  GameObject& middle = scene.Create("middle", &root.transform());
  GameObject& leaf = scene.Create("leaf", &middle.transform());
  leaf.transform().SetLocalPosition({1, 0, 0});
  // The first question gives the leaf a position to keep; without it the moves below would have
  // nothing to outdate.
  EXPECT_TRUE(testing::Near(leaf.transform().position(), {1, 0, 0}));
  leaf.transform().SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(testing::Near(leaf.transform().position(), {2, 0, 0})) << "its own move";
  middle.transform().SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(testing::Near(leaf.transform().position(), {2, 5, 0})) << "the parent's move";
  (void)middle.transform().position();
  // The middle object was asked just above, so it too holds a kept answer that the turn has to
  // pass through. A quarter turn about y takes +x to -z, so (2, 5, 0) becomes (0, 5, -2).
  root.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
  EXPECT_TRUE(testing::Near(leaf.transform().position(), {0, 5, -2})) << "the root's turn";
  // The scale applies before the root's turn: (2, 5, 0) becomes (6, 15, 0) and then (0, 15, -6).
  root.transform().SetLocalScale({3, 3, 3});
  EXPECT_TRUE(testing::Near(leaf.transform().position(), {0, 15, -6})) << "the root's scale";
}

TEST_F(SceneTest, SiblingIndexOrdersChildren) {
  GameObject& parent = scene.Create("parent");
  GameObject& a = scene.Create("a", &parent.transform());
  GameObject& b = scene.Create("b", &parent.transform());
  GameObject& c = scene.Create("c", &parent.transform());
  // Moves c to the front and shifts the others back: c, a, b.
  c.transform().SetSiblingIndex(0);
  EXPECT_EQ(c.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  // The order is now c, b, a, so a is child 2 and b keeps index 1.
  a.transform().SetAsLastSibling();
  EXPECT_EQ(&parent.transform().GetChild(2), &a.transform());
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

TEST_F(SceneTest, LookAtPointsForwardAtTarget) {
  GameObject& go = scene.Create("eye");
  go.transform().SetPosition({0, 0, 0});
  go.transform().LookAt({5, 0, 0});
  // Forward is a unit vector, so the target's distance of 5 does not show in it.
  EXPECT_NEAR(go.transform().forward().x, 1.0f, 1e-5f);
}

TEST_F(SceneTest, PrefabBuildsBeforeWaking) {
  // The builder runs inside Instantiate while waking is held back, so it can add parts and set
  // fields before any hook sees them.
  Prefab prefab("thing", [&](GameObject& root) {
    root.AddComponent<Probe>(journal, "root");
    Scene& s = root.scene();
    s.Create("part", &root.transform()).transform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(journal.empty());
  });
  GameObject& copy = prefab.Instantiate({3, 0, 0}, kIdentityRotation);
  // The hooks have run by the time Instantiate returns; no frame is needed.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "root.OnEnable"}));
  // The part sits at (0, 1, 0) under a root placed at (3, 0, 0), which gives (3, 1, 0) in the
  // world.
  EXPECT_NEAR(copy.transform().GetChild(0).position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(copy.transform().GetChild(0).position().x, 3.0f, 1e-5f);
}

TEST_F(SceneTest, LookupsFindComponentsInChildrenAndParents) {
  GameObject& parent = scene.Create("parent");
  GameObject& child = scene.Create("child", &parent.transform());
  Probe& probe = child.AddComponent<Probe>(journal, "p");
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(), &probe);
  // The search upward begins with the object itself, so a component on the child is found from the
  // child.
  EXPECT_EQ(child.GetComponentInParent<Probe>(), &probe);
  child.SetActive(false);
  // Inactive objects are passed over unless the argument asks for them.
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(parent.GetComponentInChildren<Probe>(true), &probe);
  EXPECT_EQ(scene.FindObjectsOfType<Probe>(true).size(), 1u);
}

// Whether an object is active and where it faces are kept between frames; each kind of change
// up the hierarchy must reach a grandchild that was asked before the change.
TEST_F(SceneTest, KeptHierarchyAnswersFollowEveryChangeAbove) {
  struct Case {
    std::string name;
    std::function<void(GameObject& root, GameObject& middle, GameObject& other)> change;
    bool active;
    // The root starts turned 90 degrees about y, which points forward along +x and gives 1.
    // Unturned, forward is +z and this is 0.
    float facingX;  // the grandchild's world forward, x part
  };
  const std::vector<Case> cases = {
      {"nothing changes", [](auto&, auto&, auto&) {}, true, 1.0f},
      {"root deactivated", [](auto& root, auto&, auto&) { root.SetActive(false); }, false, 1.0f},
      {"root turned back",
       [](auto& root, auto&, auto&) { root.transform().SetLocalRotation(kIdentityRotation); }, true,
       0.0f},
      {"root moved, then turned back",
       [](auto& root, auto&, auto&) {
         // Two changes with no question between them; the second must still reach the grandchild.
         root.transform().SetPosition({3, 0, 0});
         root.transform().SetLocalRotation(kIdentityRotation);
       },
       true, 0.0f},
      {"middle moved under an inactive, unturned root",
       [](auto&, auto& middle, auto& other) {
         other.SetActive(false);
         // Without keeping the world placement, the middle object takes its new parent's heading,
         // which is unturned, so the grandchild's facing drops to 0.
         middle.transform().SetParent(&other.transform(), false);
       },
       false, 0.0f},
      {"middle destroyed, grandchild kept at the top",
       [](auto&, auto& middle, auto&) {
         // The grandchild has to leave first, since children are destroyed with their parent. It
         // keeps its world placement and so still faces +x.
         middle.transform().GetChild(0).SetParent(nullptr, true);
         middle.scene().DestroyImmediate(middle);
       },
       true, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    Scene& s = fresh.scene();
    GameObject& root = s.Create("root");
    root.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));
    GameObject& middle = s.Create("middle", &root.transform());
    GameObject& leaf = s.Create("leaf", &middle.transform());
    GameObject& other = s.Create("other");
    // These two questions make the scene keep an answer for each. Without them the checks after
    // the change would only test a first computation.
    ASSERT_TRUE(leaf.activeInHierarchy());
    ASSERT_NEAR(leaf.transform().forward().x, 1.0f, 1e-5f);
    c.change(root, middle, other);
    EXPECT_EQ(leaf.activeInHierarchy(), c.active);
    EXPECT_NEAR(leaf.transform().forward().x, c.facingX, 1e-5f);
  }
}

// The frame loop keeps which components run while nothing changes; a change made by an earlier
// component's hook must still reach later components in the same pass, as if each were checked
// just before its turn.
TEST_F(SceneTest, ChangesMadeByAHookReachLaterComponentsInTheSamePass) {
  // Runs `change` in its Update of the fourth frame, before the probe's turn.
  class Changer : public Component {
   public:
    std::function<void()> change;
    int frame = 0;
    void Update() override {
      // Counts its own updates, which match the engine's frames because it is there from the first
      // one. A case without a change leaves the function empty, and calling that would throw.
      if (++frame == 4 && change) change();
    }
  };
  struct Case {
    std::string name;
    // Set up in the second frame (after both started), then the change in the fourth.
    std::function<void(GameObject& probe, Probe& hooks)> before;
    std::function<void(GameObject& probe, Probe& hooks)> change;
    // Everything the probe hears during the fourth frame, and nothing from earlier ones.
    std::vector<std::string> fourthFrame;
  };
  // The cases that switch the probe off expect neither Update nor LateUpdate, although the frame
  // had already begun. Those that switch it on again expect no Start, because it ran in the first
  // frame and is not repeated.
  const std::vector<Case> cases = {
      {"nothing changes", nullptr, nullptr, {"p.Update", "p.LateUpdate"}},
      {"probe disabled",
       nullptr,
       [](GameObject&, Probe& hooks) { hooks.SetEnabled(false); },
       {"p.OnDisable"}},
      {"probe's object deactivated",
       nullptr,
       [](GameObject& probe, Probe&) { probe.SetActive(false); },
       {"p.OnDisable"}},
      {"probe destroyed",
       nullptr,
       [](GameObject& probe, Probe&) { probe.scene().DestroyImmediate(probe); },
       {"p.OnDisable", "p.OnDestroy"}},
      {"probe enabled again",
       [](GameObject&, Probe& hooks) { hooks.SetEnabled(false); },
       [](GameObject&, Probe& hooks) { hooks.SetEnabled(true); },
       {"p.OnEnable", "p.Update", "p.LateUpdate"}},
      {"probe's object activated again",
       [](GameObject& probe, Probe&) { probe.SetActive(false); },
       [](GameObject& probe, Probe&) { probe.SetActive(true); },
       {"p.OnEnable", "p.Update", "p.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    Scene& s = fresh.scene();
    std::vector<std::string> log;
    // Created before the probe so that its Update comes first; in the other order the change would
    // arrive after the probe's turn.
    auto& changer = s.Create("changer").AddComponent<Changer>();
    GameObject& probe = s.Create("probe");
    Probe& hooks = probe.AddComponent<Probe>(log, "p");
    if (c.change) changer.change = [&] { c.change(probe, hooks); };
    for (int frame = 1; frame <= 4; ++frame) {
      // Cleared just before the step, so the hooks caused by the preparation in the second frame
      // are not compared.
      if (frame == 4) log.clear();
      fresh.Step(1.0 / 60.0);
      // Runs after the second step. The third frame then passes without a change, so the loop has
      // settled on the new set of running components before the fourth alters it.
      if (frame == 2 && c.before) c.before(probe, hooks);
    }
    EXPECT_EQ(log, c.fourthFrame);
  }
}

// A component enabled for the first time in a frame that changes nothing else still starts.
TEST_F(SceneTest, ComponentEnabledInAQuietFrameStartsInTheNext) {
  GameObject& go = scene.Create("a");
  Probe& probe = go.AddComponent<Probe>(journal, "a");
  // Disabled before any frame has run, so Start has not been called and is still owed.
  probe.SetEnabled(false);
  // Quiet frames, in which the loop has no reason to look for components waiting to start.
  for (int i = 0; i < 3; ++i)
    Frame();
  // Drops the hooks from adding and disabling the probe, leaving only what enabling it brings.
  journal.clear();
  probe.SetEnabled(true);
  // A single frame has to be enough: Start comes in it, ahead of the first Update.
  Frame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

}  // namespace
}  // namespace platform
