// Level 40's controller, the game's end: it walks the Hero in and opens the way out like
// every level, but instead of leading to a next level it waits for the Hero beyond the
// right wall. When he reaches the princess (x 42) the controls go, six hearts rise over
// her, the coins of the level are recorded if this is the first time, and 2 seconds later
// both walk off to the right by themselves; once he is off the screen it fades out to
// "End".
#pragma once

#include "scenes/i_level_scene_controller.h"

class Level40SceneController : public ILevelSceneController {
 public:
  static constexpr const char* kHeartTemplate = "Prefabs/Objects/Heart";

  eng::Ref<eng::Object> goPrincess;  // the princess, carrying PrincessController

  void ShowHeart1();
  void ShowHeart2();
  void ShowHeart3();
  void ShowHeart4();
  void EndScene();  // delayed call, 2 s after the Hero reached the princess

  void CheckScene(const GroundBelow& groundBelow, std::vector<std::string>& faults) const override;

  template <class C>
  static void describe(eng::ClassInfo<C>& c) {
    ILevelSceneController::describe(c);
    c.field("goPrincess", &C::goPrincess, "the princess the Hero walks off with (PrincessController)");
    c.op("ShowHeart1", &C::ShowHeart1);
    c.op("ShowHeart2", &C::ShowHeart2);
    c.op("ShowHeart3", &C::ShowHeart3);
    c.op("ShowHeart4", &C::ShowHeart4);
    c.op("EndScene", &C::EndScene);
    c.spawns({kHeartTemplate});
  }

 protected:
  // Replaces the plain level's frame step: there is no next level to walk into.
  void onFrame() override;

 private:
  void MeetPrincess();
  void ShowHeart(eng::Vec3 at);

  bool Run5 = true;
  bool Run6 = true;
  bool Run7 = true;
  bool SceneEnded = false;
};
