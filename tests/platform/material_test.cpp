/*
 * Checks when renderers share one material and when one of them gets a private copy.
 * sharedMaterial() hands out the object in the slot itself, while material() puts a copy into the
 * slot and returns that, so the order of the two calls decides what a test sees. The fixture
 * starts with two renderers on one material; the last two tests need no engine and look at a
 * single material's property list and render queue.
 */
#include "platform/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"

namespace platform {
namespace {

// Two walls share one material; each test decides which of them gets its own copy.
class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() {
    shared->SetFloat("_Transparent", 1.0f);
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);
  }

  // Declared first because left and right create their objects in its scene; being first, it is
  // also destroyed last.
  Engine engine;
  std::shared_ptr<Material> shared = std::make_shared<Material>("Wall", ShaderKind::Transparent);
  MeshRenderer& left = engine.scene().Create("left").AddComponent<MeshRenderer>();
  MeshRenderer& right = engine.scene().Create("right").AddComponent<MeshRenderer>();
};

TEST_F(MaterialTest, OwnCopyLeavesTheSharedMaterialAndItsOtherUsersAlone) {
  std::shared_ptr<Material> own = left.material();
  own->SetFloat("_Transparent", 0.25f);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->shader(), ShaderKind::Transparent);
  EXPECT_EQ(own->name, "Wall (Instance)");
  EXPECT_FLOAT_EQ(shared->GetFloat("_Transparent"), 1.0f);
  EXPECT_EQ(right.sharedMaterial(), shared);
  // The copy is installed: later reads of either kind see it, and no second copy is made.
  EXPECT_EQ(left.sharedMaterial(), own);
  EXPECT_EQ(left.material(), own);
}

TEST_F(MaterialTest, EditingTheSharedMaterialReachesEveryUserWithoutACopy) {
  left.sharedMaterial()->SetFloat("_Transparent", 0.0f);
  EXPECT_FLOAT_EQ(right.sharedMaterial()->GetFloat("_Transparent"), 0.0f);
  EXPECT_EQ(left.sharedMaterial(), shared);
}

TEST_F(MaterialTest, ReplacingTheSlotStartsAFreshCopyFromTheNewMaterial) {
  std::shared_ptr<Material> first = left.material();
  auto ring = std::make_shared<Material>("Ring", ShaderKind::RadialFill);
  ring->SetFloat("_Fill", 0.5f);
  left.SetSharedMaterial(ring);
  std::shared_ptr<Material> second = left.material();
  EXPECT_NE(second, first);
  EXPECT_NE(second, ring);
  // Reading 0.5 shows that the copy was taken from ring together with its property values.
  EXPECT_FLOAT_EQ(second->GetFloat("_Fill"), 0.5f);
  // Putting the earlier copy back makes it shared again: material() copies it once more.
  left.SetSharedMaterial(first);
  EXPECT_NE(left.material(), first);
}

TEST_F(MaterialTest, CopyConstructedMaterialIsIndependent) {
  auto copy = std::make_shared<Material>(*shared);
  copy->SetFloat("_Transparent", 0.5f);
  copy->SetColor(Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(shared->GetFloat("_Transparent"), 1.0f);
  EXPECT_EQ(shared->color(), Color(1.0f));
}

TEST_F(MaterialTest, EmptySlotGetsADefaultOfTheRenderersKind) {
  SpriteRenderer& sprite = engine.scene().Create("sprite").AddComponent<SpriteRenderer>();
  // Has to be read before material(), which fills the empty slot.
  EXPECT_EQ(sprite.sharedMaterial(), nullptr);
  EXPECT_EQ(sprite.material()->shader(), ShaderKind::Sprite);
  EXPECT_EQ(sprite.sharedMaterials().size(), 1u);
}

TEST_F(MaterialTest, MaterialsCopiesEverySlot) {
  auto trim = std::make_shared<Material>("Trim");
  left.SetSharedMaterials({shared, trim});
  right.SetSharedMaterials({shared, trim});
  auto own = left.materials();
  ASSERT_EQ(own.size(), 2u);
  // Slot 1 is tinted rather than slot 0: if only the first slot were copied, trim would turn blue
  // and the next check would fail.
  own[1]->SetColor(Color(0, 0, 1, 1));
  EXPECT_EQ(trim->color(), Color(1.0f));
  EXPECT_EQ(right.sharedMaterials()[1], trim);
}

TEST(MaterialProperties, MissingNamesReadZeroAndNamesCanChangeKind) {
  Material m("Overlay", ShaderKind::UiSpotlight);
  EXPECT_FALSE(m.HasProperty("_ScreenCoord"));
  EXPECT_EQ(m.GetVector("_ScreenCoord"), Vec4(0.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_Fill"), 0.0f);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.color(), Color(1.0f)) << "an untinted material is white";

  m.SetVector("_ScreenCoord", Vec4(0.25f, 0.75f, 0, 0));
  EXPECT_TRUE(m.HasProperty("_ScreenCoord"));
  EXPECT_EQ(m.GetVector("_ScreenCoord"), Vec4(0.25f, 0.75f, 0, 0));
  // A float stored under a name that held a vector replaces that entry. The vector read then gives
  // 2 in x and zero elsewhere, and the list still has one entry.
  m.SetFloat("_ScreenCoord", 2.0f);
  EXPECT_EQ(m.GetVector("_ScreenCoord"), Vec4(2, 0, 0, 0));
  EXPECT_EQ(m.properties().size(), 1u);
  EXPECT_EQ(m.properties()[0].kind, MaterialProperty::Kind::Float);
}

TEST(MaterialProperties, ChangingShaderResetsTheQueue) {
  Material m("Fade", ShaderKind::Lit);
  EXPECT_FALSE(m.isTransparent());
  // An explicit queue does not survive a shader change, so a caller who wants a custom queue has
  // to set it after SetShader().
  m.SetRenderQueue(kGeometryQueue + 50);
  m.SetShader(ShaderKind::Transparent);
  EXPECT_EQ(m.renderQueue(), kTransparentQueue);
  EXPECT_TRUE(m.isTransparent());
}

}  // namespace
}  // namespace platform
