// Level 5's controller: the plain level controller plus a short cut scene. When the Hero
// reaches his start position the player loses the controls again, the camera pans to
// the level's left edge, and a barbarian walks onto the bridge; when he reaches x 0.6 the
// bridge's five planks fall apart (each turned and falling at its own pace), the floors
// over the water change, and 2 seconds later the controls come back and the archer
// starts to shoot. Once the level is complete and the Hero is leaving, the floors swap
// back.
#pragma once

#include <vector>

#include "platform/math.h"
#include "scenes/i_level_scene_controller.h"

namespace eng {
class Camera;
}

class Level5SceneController : public ILevelSceneController {
 public:
  eng::Ref<eng::Object> goBarbarian;       // the "Enemy" of the barbarian who walks onto the bridge
  eng::Ref<eng::Object> goBridge;          // the bridge: it and its shown descendants carry five bodies
  eng::Ref<eng::Object> goFirstBarbarian;  // the "Enemy" of a barbarian who turns round when it falls
  eng::Ref<eng::Object> goArcher;          // the "Enemy" of the archer, who shoots once the scene is over
  eng::Ref<eng::Object> goFloor1;
  eng::Ref<eng::Object> goFloor2;
  eng::Ref<eng::Object> goFloor3;

  // How the bridge's bodies fall, in the order they are found (the bridge first, then
  // its descendants in hierarchy order).
  struct FallingBody {
    float rotationDegrees;
    float gravityScale;
  };
  static constexpr FallingBody kBridgeFall[] = {{15, 1.0f}, {-15, 0.5f}, {35, 0.8f}, {-35, 0.3f}, {45, 1.0f}};

  void SceneEnd();  // delayed call, 2 s after the bridge fell

  // What the script needs of its scene, said as faults (the level checker's).
  void CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const override;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ILevelSceneController::describe(c);
    c.field("goBarbarian", &C::goBarbarian, "the barbarian's \"Enemy\" object that walks onto the bridge");
    c.field("goBridge", &C::goBridge, "the bridge that falls apart: five bodies with its descendants");
    c.field("goFirstBarbarian", &C::goFirstBarbarian, "the \"Enemy\" object of a barbarian unflipped when it falls");
    c.field("goArcher", &C::goArcher, "the archer's \"Enemy\" object, shooting after the cut scene");
    c.field("goFloor1", &C::goFloor1, "a floor shown when the bridge falls, hidden when the Hero leaves");
    c.field("goFloor2", &C::goFloor2, "a floor shown when the bridge falls, hidden when the Hero leaves");
    c.field("goFloor3", &C::goFloor3, "a floor hidden when the bridge falls, shown when the Hero leaves");
    c.op("SceneEnd", &C::SceneEnd);
  }

 protected:
  void onFirstFrame() override;
  void onFrame() override;

 private:
  std::vector<eng::Body*> BridgeBodies() const;
  void StartScene();
  // Moves the camera towards `target` at 6 units a second; true once it is there.
  bool PanCamera(eng::Camera& camera, eng::Vec3 target);
  void BreakBridge();
  void ReturnControls();
  void SwapFloorsWhenLeaving();

  eng::Vec3 cameraScenePositinon;
  eng::Vec3 cameraStartPositinon;
  bool SceneStarted = false;
  bool ScenePlayed = false;
  bool CameraBack = false;
  bool IsScenePlayed = false;
  bool Run4 = true;
  bool Run6 = true;
  bool DestroyBridge = false;
};
