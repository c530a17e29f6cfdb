// The Animator: named boolean flags and triggers driving a small state machine from data
// (animation_data.h); each state plays a clip on the sprite or screen image of its own
// object. Animation runs on game time in the World's animate hook, so it stands still at
// time scale 0 (flags are not acted on either) unless `unscaledTime` is set (a fader that
// must work while the game is paused).
//
// Each frame: the first transition whose conditions hold is taken (transitions from "Any"
// first, then the current state's, each group in file order; a trigger it needs is used
// up), then the clip time advances and the clip's values are applied. A clip's last
// values stay applied when a clip that does not loop has ended, so a fade ends exactly on
// its last key. When the object is shown again the animator starts over in its default
// state; flags keep their values.
//
// Game code sets flags on animators that may not define them: an unknown name in setBool /
// setTrigger is logged once per controller and name, and ignored.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/render/animation_data.h"
#include "platform/world.h"

namespace eng {

class AnimatedTarget;

// A controller field in data: its resource path; read from data it is loaded and checked
// at once, so errors inside it stop the scene's load with its file and line.
struct AnimatorControllerRef {
  std::string path;
  std::shared_ptr<const AnimatorController> data;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
  static void read(const nlohmann::json& j, AnimatorControllerRef& v, LinkContext& ctx);
  static nlohmann::json write(const AnimatorControllerRef& v) {
    return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path);
  }
};

class Animator final : public Component {
 public:
  AnimatorControllerRef controller;
  bool unscaledTime = false;  // advance on real time (runs at time scale 0)
  float speed = 1;            // multiplies every state's speed

  // Uses another controller (made by code rather than data); a running animator starts
  // in its default state. Throws DataError like a controller named in data.
  void setController(const std::string& path);

  // --- parameters. A trigger set with setBool(true) is set; setTrigger on a flag sets it true.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasParameter(std::string_view name) const;

  // --- the state playing
  // Jumps to a state at the start of its clip; an unknown state is logged once and ignored.
  void play(std::string_view state);
  // "" before the animator has started or without a controller.
  std::string currentStateName() const;
  // The clip's own name ("Walk" for "Animations/Hero#Walk"), "" when the state has none.
  const std::string& currentClipName() const;
  // True while a clip plays: a looping clip always, another until its end.
  bool isPlaying() const;
  // Clip time / clip length: 1 at the end of the first pass, above 1 afterwards.
  float normalizedTime() const;

  // One frame of animation (called by the Animations subsystem); no time, no change.
  void advance(float seconds);

  template <class C>
  static void describe(ClassInfo<C>& c) {
    c.field("controller", &C::controller, "resource path of the animator controller");
    c.field("unscaledTime", &C::unscaledTime, "run on real time, also while the game is paused");
    c.field("speed", &C::speed);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  const AnimatorController* data();
  const AnimatorController* dataIfLoaded() const { return controller.data.get(); }
  int parameterFor(std::string_view name, const char* operation) const;
  void enter(int state);
  bool takeTransition();
  bool holds(const AnimatorTransition& t) const;
  void apply();
  const Clip* clip() const;

  std::vector<char> values;  // one per parameter
  int state = -1;
  float time = 0;
  size_t shownFrame = SIZE_MAX;
  AnimatedTarget* target = nullptr;  // a component of the own object, so it lives as long
};

// Runs every running Animator once per frame and keeps the loaded animation data.
class Animations : public Subsystem {
 public:
  explicit Animations(World& world) : library_(world.resources()) {}
  AnimationLibrary& library() { return library_; }
  void add(Animator& a);
  void remove(Animator& a);
  void animate(World& world) override;
  // Reads an animator controller a scene being prepared names; false for any other resource.
  bool preload(World& world, const std::string& resource) override;
  // The pictures of a controller's clips, which its animators show during play.
  void resourcesUsedBy(World& world, const std::string& resource, std::vector<std::string>& out) override;
  // Logs a line the first time its key is seen.
  void warnOnce(const std::string& key, const std::string& line);

 private:
  AnimationLibrary library_;
  std::vector<Animator*> animators_;
  std::set<std::string> warned_;
};

}  // namespace eng
