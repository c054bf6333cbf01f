/*
 * Builds small scenes in a real engine, steps them by one frame and checks the draw list that
 * SceneRenderer collects: meshes, quads in the world and quads in the overlay. The fixture holds
 * both the engine and the renderer. A test first creates its objects, then calls Frame(), which
 * steps the engine before collecting, and reads the list it gets back. Changes made between two
 * calls to Frame() show up in the second list, which is how the tests for fading and posing work.
 */
#include "render/scene_renderer.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/material.h"
#include "platform/mesh_primitives.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/screen.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace render {
namespace {

using namespace platform;

// A camera looking at the origin from behind and above, like the game's, on a 540x960 screen.
class SceneRendererTest : public ::testing::Test {
 protected:
  // Sets the same size that Frame() hands to Collect, so whatever is laid out from Screen agrees
  // with the pixels in the draw list.
  SceneRendererTest() {
    Screen::SetSize(540, 960);
    GameObject& camera = engine.scene().Create("Camera");
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0, 10, -10});
    camera.transform().LookAt({0, 0, 0});
  }

  // Steps first, so that the list shows what the test has just changed. A test that compares two
  // frames copies what it needs from the first list before calling this again.
  const DrawList& Frame() {
    engine.Step(1.0 / 60.0);
    return scene.Collect(engine, 540, 960);
  }

  // Makes a unit box and leaves the renderer's own material in place when none is given. Callers
  // may still swap the mesh, turn the object or switch it off through the returned reference, as
  // long as they do so before Frame(). A caller that keeps its own pointer to the material can go
  // on changing it afterwards.
  MeshRenderer& Box(const char* name, std::shared_ptr<Material> material = nullptr) {
    auto& r = engine.scene().Create(name).AddComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(MakeBox({1, 1, 1}));
    if (material) r.SetSharedMaterial(std::move(material));
    return r;
  }

  // Baked on first use and kept for the whole run, because gtest builds a new fixture for each
  // test and would otherwise bake the font every time.
  static const FontAtlas& Font() {
    static const FontAtlas font = *FontAtlas::Bake(EmbeddedFont(), 32.0f);
    return font;
  }

  Engine engine;
  // This is the renderer; the objects live in engine.scene(). The tests look at quads and effects
  // and not at glyph pixels, so a 1x1 font texture is enough.
  SceneRenderer scene{Font(), std::make_shared<Texture>("font", 1, 1)};
};

// The indexes rely on draws coming out in the order the boxes were created: Lit, Wall, Glow.
TEST_F(SceneRendererTest, MaterialsDecideLightingAndBlending) {
  auto wall = std::make_shared<Material>("Wall", ShaderKind::Transparent);
  wall->SetFloat("_Transparent", 0.25f);
  auto glow = std::make_shared<Material>("Glow", ShaderKind::Unlit);
  Box("Lit");
  Box("Wall", wall);
  Box("Glow", glow);
  const DrawList& list = Frame();
  ASSERT_EQ(list.meshes.size(), 3u);
  EXPECT_TRUE(list.meshes[0].lit);
  EXPECT_FALSE(list.meshes[0].transparent);
  EXPECT_TRUE(list.meshes[1].transparent);
  EXPECT_FLOAT_EQ(list.meshes[1].color.a, 0.25f);
  EXPECT_FALSE(list.meshes[2].lit);

  // A shared material fades every wall that uses it, from the next frame on.
  wall->SetFloat("_Transparent", 0.0f);
  // Even at alpha 0 the wall keeps its place in the list, so index 1 is still the wall.
  EXPECT_FLOAT_EQ(Frame().meshes[1].color.a, 0.0f);
}

// A fading wall or a glow throwing a solid shadow would darken the floor it should show.
TEST_F(SceneRendererTest, OnlySolidLitCastersLeaveAShadow) {
  auto wall = std::make_shared<Material>("Wall", ShaderKind::Transparent);
  Box("Lit");
  Box("Opted Out").castShadows = false;
  Box("Wall", wall);
  Box("Glow", std::make_shared<Material>("Glow", ShaderKind::Unlit));
  // Lying flat it would only shadow itself; a plank stood on end is tall and casts.
  Box("Floor").mesh = std::make_shared<Mesh>(MakeBox({4.0f, 0.02f, 4.0f}));
  // The box is 0.02 thin along y and 1 long along z. Turning it 90 degrees about x stands the long
  // side up, so it is about 1 tall in the world. The choice must therefore go by the placed height
  // and not by the mesh's own.
  MeshRenderer& plank = Box("Plank");
  plank.mesh = std::make_shared<Mesh>(MakeBox({1.0f, 0.02f, 1.0f}));
  plank.transform().SetRotation(EulerDegrees({90.0f, 0.0f, 0.0f}));
  const DrawList& list = Frame();
  // All six are still drawn; only their shadows differ.
  ASSERT_EQ(list.meshes.size(), 6u);
  const bool expected[] = {true, false, false, false, false, true};
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(list.meshes[i].castsShadow, expected[i]) << "mesh " << i;
}

// Hides things at three levels: the component, its object, and the object's very existence. Only
// the first box may remain.
TEST_F(SceneRendererTest, HiddenThingsAreNotDrawn) {
  Box("Shown");
  Box("Disabled").SetEnabled(false);
  MeshRenderer& inactive = Box("Inactive");
  inactive.gameObject().SetActive(false);
  MeshRenderer& destroyed = Box("Destroyed");
  engine.scene().DestroyImmediate(destroyed.gameObject());
  EXPECT_EQ(Frame().meshes.size(), 1u);
}

TEST_F(SceneRendererTest, TheRingShowsItsFill) {
  auto& ring = engine.scene().Create("Ring").AddComponent<SpriteRenderer>();
  ring.sprite = MakeRingSprite("ring", 64, 8);
  auto material = std::make_shared<Material>("Ring", ShaderKind::RadialFill);
  material->SetFloat("_Fill", 0.4f);
  ring.SetSharedMaterial(material);
  const DrawList& list = Frame();
  ASSERT_EQ(list.worldQuads.size(), 1u);
  EXPECT_EQ(list.worldQuads[0].effect, QuadEffect::RadialFill);
  // The material's _Fill reaches the quad unchanged, as the first of its parameters.
  EXPECT_FLOAT_EQ(list.worldQuads[0].params.x, 0.4f);
  EXPECT_EQ(list.worldQuads[0].texture, ring.sprite->texture());
}

// The start paints what its first frame will show ahead of it, and only that: a hidden
// picture waits for its turn.
TEST_F(SceneRendererTest, PaintShownMakesTheShownPicturesOnly) {
  auto& ring = engine.scene().Create("Ring").AddComponent<SpriteRenderer>();
  ring.sprite = MakeRingSprite("ring", 64, 8);
  auto& hidden = engine.scene().Create("Hidden").AddComponent<SpriteRenderer>();
  hidden.sprite = MakeCircleSprite("hidden", 64);
  hidden.gameObject().SetActive(false);
  GameObject& canvas = engine.scene().Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.scene().Create("Panel", &canvas.transform());
  auto& image = panel.AddComponent<Image>();
  image.sprite = MakeCircleSprite("button", 32);
  RectTransform::Of(panel).SetSizeDelta({200, 100});

  // No Frame() runs in this test, so the painting cannot come from collecting a frame. The ring
  // covers sprites in the world, the panel's image those under a canvas.
  scene.PaintShown(engine, 540, 960);
  EXPECT_TRUE(ring.sprite->texture()->painted());
  EXPECT_TRUE(image.sprite->texture()->painted());
  EXPECT_FALSE(hidden.sprite->texture()->painted());
}

// A character: an animator over a body mesh and a skinned leg.
struct Character {
  // The pointers own nothing: the scene holds the objects, so they are good only while the scene
  // keeps them.
  Animator* animator;
  MeshRenderer* body;
  GameObject* leg;
};

// The body and the skin share the "Model" object, while the leg is a bone beside it under the
// root. The clips are given a name and no motion data, so the movement the tests see does not come
// from keyframes set here.
Character MakeCharacter(Scene& scene) {
  auto clip = [](const char* name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    return c;
  };
  auto motion = std::make_shared<AnimatorController>();
  motion->states = {{"Idle", clip("Idle"), 1.0f, ""}, {"Walk", clip("Walk"), 1.0f, ""}};
  GameObject& root = scene.Create("Walker");
  auto& animator = root.AddComponent<Animator>();
  animator.SetController(motion);
  GameObject& model = scene.Create("Model", &root.transform());
  auto& body = model.AddComponent<MeshRenderer>();
  body.mesh = std::make_shared<Mesh>(MakeBox({0.5f, 1.0f, 0.5f}));
  GameObject& leg = scene.Create("Left Leg", &root.transform());
  auto& skin = model.AddComponent<SkinnedMeshRenderer>();
  auto legMesh = std::make_shared<Mesh>(MakeBox({0.2f, 0.8f, 0.2f}));
  // Ties the whole mesh to bone 0, the first entry of skin.bones. The identity bind pose means the
  // vertices are already in that bone's space.
  legMesh->BindToBone(0);
  legMesh->bindPoses = {Mat4(1.0f)};
  skin.sharedMesh = legMesh;
  skin.bones = {Ref<GameObject>(leg)};
  return {&animator, &body, &leg};
}

TEST_F(SceneRendererTest, CharactersArePosedForTheFrameOnlyAndCastOneShadow) {
  Character c = MakeCharacter(engine.scene());
  c.animator->Play("Idle", 0.0f);
  const DrawList& idle = Frame();
  ASSERT_EQ(idle.meshes.size(), 2u);
  // A copy, because it is compared after the next Frame().
  const Mat4 standing = idle.meshes[0].model;
  int shadows = 0;
  for (const QuadDraw& q : idle.worldQuads)
    shadows += q.effect == QuadEffect::Blob;
  EXPECT_EQ(shadows, 1);  // body and leg share their character's shadow

  c.animator->Play("Walk", 0.25f);  // mid-stride: body up, leg swung
  const DrawList& walking = Frame();
  // Column 3 of a glm matrix is the translation, so this compares heights.
  EXPECT_GT(walking.meshes[0].model[3].y, standing[3].y + 0.01f);
  EXPECT_EQ(c.leg->transform().localRotation(), kIdentityRotation);  // the bone is the game's
  // The body is drawn first and the skinned leg second. The swing is in the baked positions
  // themselves, so they are measured without the model matrix.
  const Mesh& bakedLeg = *walking.meshes[1].mesh;
  float lowestZ = 1e9f, highestZ = -1e9f;
  for (const Vec3& p : bakedLeg.positions) {
    lowestZ = std::min(lowestZ, p.z);
    highestZ = std::max(highestZ, p.z);
  }
  // With a length of 0.8 and a depth of 0.2, a swing of about 7 degrees already spans 0.3: 0.8 *
  // 0.127 + 0.2 * 0.992.
  EXPECT_GT(highestZ - lowestZ, 0.3f);  // an upright 0.2-deep leg, now swung
}

// The renderer leaves out draws whose box is out of view, so a box that misses part of its draw
// would cut that part off the screen. A swung limb's box must follow its bake every frame.
TEST_F(SceneRendererTest, EachDrawsBoxHoldsWhatItDraws) {
  // Moved, turned and scaled unevenly, so a box that ignored any of these would miss some corners.
  MeshRenderer& crate = Box("Crate");
  crate.transform().SetPosition({5, 0, 2});
  crate.transform().SetRotation(EulerDegrees({0.0f, 30.0f, 10.0f}));
  crate.transform().SetLocalScale({2, 0.5f, 1});
  Character c = MakeCharacter(engine.scene());
  c.animator->Play("Idle", 0.0f);
  // Gives the leg a box for its idle pose first; if that box were kept, the swung leg would stick
  // out of it below.
  Frame();
  c.animator->Play("Walk", 0.25f);
  const DrawList& list = Frame();
  ASSERT_EQ(list.meshes.size(), 3u);
  for (const MeshDraw& d : list.meshes) {
    SCOPED_TRACE(d.mesh->name);
    for (const Vec3& p : d.mesh->positions) {
      const Vec3 placed(d.model * Vec4(p, 1.0f));
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(placed, d.bounds.low - 1e-4f)) &&
                  glm::all(glm::lessThanEqual(placed, d.bounds.high + 1e-4f)));
    }
  }
}

TEST_F(SceneRendererTest, ParticlesFaceTheCamera) {
  auto& dust = engine.scene().Create("Dust").AddComponent<ParticleSystem>();
  dust.burstCount = 3;
  dust.Play();
  const DrawList& list = Frame();
  ASSERT_EQ(list.worldQuads.size(), 3u);
  const QuadDraw& q = list.worldQuads[0];
  EXPECT_EQ(q.effect, QuadEffect::SoftDisc);
  const Vec3 normal =
      glm::normalize(glm::cross(q.corners[1] - q.corners[0], q.corners[3] - q.corners[0]));
  const Vec3 toCamera = glm::normalize(list.cameraPosition - q.corners[0]);
  // Either winding will do, hence the absolute value. The limit allows about 18 degrees, since the
  // direction is taken from a corner and not from the quad's centre.
  EXPECT_GT(std::abs(glm::dot(normal, toCamera)), 0.95f);
}

TEST_F(SceneRendererTest, OverlayIsInPixelsInHierarchyOrder) {
  GameObject& canvas = engine.scene().Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = engine.scene().Create("Panel", &canvas.transform());
  auto& image = panel.AddComponent<Image>();
  RectTransform::Of(panel).SetSizeDelta({1080, 1920});  // the whole reference screen
  auto spot = std::make_shared<Material>("Spot", ShaderKind::UiSpotlight);
  spot->SetVector("_ScreenCoord", {0.25f, 0.75f, 0, 0});
  image.material = spot;
  GameObject& label = engine.scene().Create("Label", &panel.transform());
  label.AddComponent<Text>().SetText("12");

  const DrawList& list = Frame();
  ASSERT_EQ(list.overlay.size(), 3u);  // the panel first, then its label's two glyphs
  const QuadDraw& back = list.overlay[0];
  EXPECT_EQ(back.effect, QuadEffect::Spot);
  EXPECT_FLOAT_EQ(back.params.x, 0.25f);
  // The 1080x1920 panel fills the 540x960 screen at half scale, so corners 0 and 2 land on
  // opposite corners of the screen.
  EXPECT_NEAR(back.corners[0].x, 0.0f, 0.5f);
  EXPECT_NEAR(back.corners[2].x, 540.0f, 0.5f);
  EXPECT_NEAR(back.corners[2].y, 960.0f, 0.5f);
  EXPECT_EQ(list.overlay[1].effect, QuadEffect::Text);
  EXPECT_TRUE(list.worldQuads.empty());
}

TEST_F(SceneRendererTest, LabelsOutsideACanvasStandInTheScene) {
  GameObject& price = engine.scene().Create("Price");
  auto& text = price.AddComponent<Text>();
  text.SetText("5");
  text.fontSize = 1.0f;
  RectTransform::Of(price).SetSizeDelta({2, 1});
  const DrawList& list = Frame();
  EXPECT_TRUE(list.overlay.empty());
  ASSERT_FALSE(list.worldQuads.empty());
  EXPECT_EQ(list.worldQuads[0].effect, QuadEffect::Text);
  // The rect is 2 wide around the origin, so the digit has to start within 2 units of it.
  EXPECT_LT(std::abs(list.worldQuads[0].corners[0].x), 2.0f);  // world units, not pixels
}

}  // namespace
}  // namespace render
