// The render components seen from the scene: which camera and light are used, what the frame
// holds, shared materials loaded by name, and effects following their objects' activation.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempContent.h"

namespace spokes {
namespace {

// Gives each test its own engine with one active scene. Most checks fill that scene through
// Make(), call GatherFrame() and read the frame it returns, so no window or GL context is
// involved.
class RenderComponents : public ::testing::Test {
 protected:
  Engine engine;
  // Made by the engine, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  Scene& scene = engine.CreateScene("Test");
  void SetUp() override { engine.SetActiveScene(scene); }

  // Puts a T on a new, active object. T is therefore awake before the caller has set its fields,
  // and a test that needs them in place at activation has to switch the object off and on again.
  template <class T>
  T* Make(const char* name, Vector3 position = Vector3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<T>();
  }
};

TEST_F(RenderComponents, MainCameraIsTheEnabledOneWithTheHighestDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = Make<Camera>("A");
  Camera* b = Make<Camera>("B");
  Camera* c = Make<Camera>("C");
  EXPECT_EQ(Camera::main(), a) << "equal depths: the first";
  b->depth = 2;
  c->depth = 1;
  EXPECT_EQ(Camera::main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), c);
  // An inactive object rules its camera out just as disabling the component does, which leaves a
  // as the only candidate.
  c->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  Destroy(a->gameObject());
  // b is still disabled and c inactive, so once a is marked for destruction no camera remains.
  EXPECT_EQ(Camera::main(), nullptr) << "destroyed this frame already counts as gone";
  // Runs a frame over the pending destruction, so that the lookup after it is made with a really
  // gone.
  engine.RunFrames(1);
  c->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), c);
}

TEST_F(RenderComponents, TheBrightestDirectionalLightIsTheSun) {
  Light* dim = Make<Light>("Dim");
  dim->intensity = 0.5f;
  Light* bright = Make<Light>("Bright");
  bright->intensity = 1.2f;
  Light* point = Make<Light>("Lamp");
  point->type = LightType::Point;
  // Brighter than both directional lights, so it would win if the type were not considered.
  point->intensity = 5;
  EXPECT_EQ(Light::sun(), bright);
  bright->gameObject()->SetActive(false);  // the gameplay light switched off for off-road levels
  EXPECT_EQ(Light::sun(), dim);
}

TEST_F(RenderComponents, GatherFrameSeesCameraSunAndTheActiveRenderers) {
  Camera* cam = Make<Camera>("Cam", {0, 2, -10});
  cam->transform()->SetRotation(Euler(10, 0, 0));
  cam->fieldOfView = 50;
  Light* sun = Make<Light>("Sun");
  sun->transform()->SetRotation(Euler(90, 0, 0));  // pointing straight down
  auto paint = std::make_shared<Material>(Color(1, 0, 0, 1));
  MeshRenderer* shown = Make<MeshRenderer>("Box", {1, 2, 3});
  shown->mesh.shape = "box";
  shown->material = paint;
  shown->castShadows = false;
  MeshRenderer* hidden = Make<MeshRenderer>("Hidden");
  hidden->mesh.shape = "sphere";
  hidden->gameObject()->SetActive(false);
  TextMesh* label = Make<TextMesh>("Label", {0, 3, 0});
  label->text = "Rider 1";

  RenderFrame f = RenderSystem::GatherFrame();
  EXPECT_EQ(f.camera.position, Vector3(0, 2, -10));
  EXPECT_FLOAT_EQ(f.camera.fieldOfView, 50);
  ASSERT_TRUE(f.light.enabled);
  // The light shines along its object's forward axis: +z pitched by 90 degrees ends up as -y.
  EXPECT_NEAR(f.light.direction.y, -1, 1e-5f);
  ASSERT_EQ(f.meshes.size(), 1u);
  // The draw refers to the material by raw pointer, so the shared pointers here must keep it alive
  // while the frame is in use.
  EXPECT_EQ(f.meshes[0].material, paint.get());
  EXPECT_FALSE(f.meshes[0].castShadows);
  // Column 3 of the model matrix holds the translation.
  EXPECT_EQ(Vector3(f.meshes[0].model[3]), Vector3(1, 2, 3));
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "Rider 1");
  EXPECT_EQ(f.texts[0].position, Vector3(0, 3, 0));

  cam->SetEnabled(false);
  RenderFrame dark = RenderSystem::GatherFrame();
  EXPECT_TRUE(dark.meshes.empty()) << "no camera, nothing to look at";
  EXPECT_EQ(dark.camera.backgroundColor, Color::Black());
}

TEST_F(RenderComponents, BadMeshDescriptionsAreReportedOnceAndNotDrawn) {
  Make<Camera>("Cam");
  MeshRenderer* r = Make<MeshRenderer>("Broken");
  r->mesh.shape = "cylinder";
  r->mesh.radius = -1;
  LogCapture log;
  EXPECT_TRUE(RenderSystem::GatherFrame().meshes.empty());
  // A second frame with the same bad radius must not log again, or a broken renderer would fill
  // the log frame after frame.
  RenderSystem::GatherFrame();
  EXPECT_EQ(log.Count("MeshRenderer on 'Broken': mesh radius"), 1u);
  r->mesh.radius = 0.5f;
  // Tells the renderer that its description has changed after the failed build, so that the next
  // frame can pick up the good radius.
  r->RefreshMesh();
  EXPECT_EQ(RenderSystem::GatherFrame().meshes.size(), 1u);
}

TEST_F(RenderComponents, RenderSettingsComponentSetsTheLookWhenEnabled) {
  // The environment is static and outlives the test, so it is reset here and again at the end to
  // keep fog from leaking between tests.
  RenderSettings::environment() = RenderEnvironment{};
  GameObject* go = GameObject::Create("Look");
  // Held inactive while the fields are set, because enabling the component is what writes them to
  // the shared environment.
  go->SetActive(false);
  auto* look = go->AddComponent<RenderSettings>();
  look->fog = true;
  look->fogEndDistance = 77;
  EXPECT_FALSE(RenderSettings::environment().fog);
  go->SetActive(true);
  EXPECT_TRUE(RenderSettings::environment().fog);
  // The scene has no camera, yet the frame still carries the environment.
  EXPECT_FLOAT_EQ(RenderSystem::GatherFrame().environment.fogEndDistance, 77);
  RenderSettings::environment() = RenderEnvironment{};
}

TEST_F(RenderComponents, ParticleSystemsPlayWhenShownAndClearWhenHidden) {
  ParticleSystem* mud = Make<ParticleSystem>("MudSplash");
  mud->preset = "mudSplash";
  // Make() woke the effect before it had a preset name. Switching the object off and on again
  // starts it with the name in place.
  mud->gameObject()->SetActive(false);
  engine.RunFrames(1);
  mud->gameObject()->SetActive(true);
  EXPECT_TRUE(mud->isPlaying());
  engine.RunFrames(30);
  ASSERT_NE(mud->emitter(), nullptr);
  EXPECT_FALSE(mud->emitter()->particles().empty());
  // The camera stays for the later check too, so the empty particle list there comes from hiding
  // the object and not from the lack of a view.
  Make<Camera>("Cam");
  EXPECT_EQ(RenderSystem::GatherFrame().particles.size(), 1u);
  mud->gameObject()->SetActive(false);
  EXPECT_TRUE(mud->emitter()->particles().empty());
  EXPECT_TRUE(RenderSystem::GatherFrame().particles.empty());

  // Paused game: the effect stands still.
  mud->gameObject()->SetActive(true);
  engine.RunFrames(10);
  size_t count = mud->emitter()->particles().size();
  Vector3 first = mud->emitter()->particles().front().position;
  // The time scale is set through a static call and not on this engine, so the test puts it back
  // to 1 when it is done.
  Time::SetTimeScale(0);
  engine.RunFrames(10);
  EXPECT_EQ(mud->emitter()->particles().size(), count);
  // Exact equality is meant: with no time passing, the position may not change even by rounding.
  EXPECT_EQ(mud->emitter()->particles().front().position, first);
  Time::SetTimeScale(1);
}

TEST_F(RenderComponents, UnknownEffectNamesAreReported) {
  LogCapture log;
  ParticleSystem* p = Make<ParticleSystem>("Fx");  // woken with an empty preset name
  p->preset = "fireworks";
  // The name arrived after the component woke, so Play() is called by hand to have it looked up.
  p->Play();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(log.Contains("no effect named 'fireworks'"));
}

TEST_F(RenderComponents, SceneFilesShareNamedMaterialsAndMeshes) {
  test::TempContent content;
  // The mud starts fully transparent; the end of the test raises its alpha to 0.5.
  content.Write("materials/Mud.json", R"({"color": [0.3, 0.2, 0.1, 0]})");
  content.Write("meshes/Tyre.json",
                R"({"shape": "torus", "radius": 0.33, "tubeRadius": 0.03, "axis": 0})");
  content.Scene("Track", R"({ "objects": [
    { "name": "Cam", "components": [ { "type": "Camera", "fields": { "fieldOfView": 70, "depth": 1 } } ] },
    { "name": "FrontTyre", "components": [ { "type": "MeshRenderer", "fields": {
        "mesh": { "asset": "Tyre" }, "material": "Mud" } } ] },
    { "name": "RearTyre", "position": [0, 0, -1], "components": [ { "type": "MeshRenderer", "fields": {
        "mesh": { "asset": "Tyre" }, "material": "Mud", "receiveShadows": false } } ] },
    { "name": "Rain", "components": [ { "type": "ParticleSystem", "fields": { "preset": "rain" } } ] },
    { "name": "Spokes", "components": [ { "type": "MeshRenderer", "fields": {
        "mesh": { "shape": "wheel", "radius": 0.3, "tubeRadius": 0.015, "width": 0.1, "count": 24, "axis": 0 },
        "material": "Mud" } } ] } ] })");
  ASSERT_TRUE(SceneManager::LoadScene("Track")) << SceneManager::LastError();
  auto renderers = FindObjectsOfType<MeshRenderer>();
  // The two tyres and the wheel. The count has to hold before the indexing below, which relies on
  // the tyres coming first, as they do in the scene file.
  ASSERT_EQ(renderers.size(), 3u);
  EXPECT_EQ(renderers[0]->material, renderers[1]->material) << "one shared Mud";
  EXPECT_EQ(renderers[0]->material, Assets::Load<Material>("Mud"));
  // The tyres differ in receiveShadows, but that flag belongs to the renderer and does not split
  // the mesh they share.
  EXPECT_EQ(renderers[0]->resolvedMesh(), renderers[1]->resolvedMesh()) << "one shared tyre mesh";
  EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 70);
  // Nothing calls Play() here: with the preset name read from the scene file, the effect starts by
  // itself.
  EXPECT_TRUE(FindObjectOfType<ParticleSystem>()->isPlaying());

  // The mud fade writes the shared colour once; every tyre shows it.
  Assets::Load<Material>("Mud")->color.a = 0.5f;
  for (const MeshDraw& d : RenderSystem::GatherFrame().meshes)
    EXPECT_FLOAT_EQ(d.material->color.a, 0.5f);
}

TEST_F(RenderComponents, MissingOrBadRenderAssetsNameTheFile) {
  test::TempContent content;
  // The key differs by one letter from the color that Mud.json uses above, and that is enough for
  // the whole material to be refused.
  content.Write("materials/Odd.json", R"({"colour": [1, 0, 0, 1]})");
  LogCapture log;
  EXPECT_EQ(Assets::Load<Material>("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Nowhere.json"));
  EXPECT_EQ(Assets::Load<Material>("Odd"), nullptr);
  EXPECT_TRUE(log.Contains("colour")) << "the unknown key is named";
  // A name with a path in it is turned down for its form, so the message speaks of the name and
  // not of an absent file.
  EXPECT_EQ(Assets::Load<Material>("../scenes/Track"), nullptr);
  EXPECT_TRUE(log.Contains("not a plain file name"));
}

}  // namespace
}  // namespace spokes
