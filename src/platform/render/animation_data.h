// Animation data: clips and animator controllers, read from JSON and checked once.
//
// A clips file, <assets>/Animations/<Name>.clips.json (written by the art tool):
//   {"clips": {"Walk": {"frames": ["Sprites/Characters/Zombie1/Walk_001", ...], "fps": 8, "loop": true}}}
// referenced from a controller as "Animations/<Name>#Walk".
//
// A clip may also animate properties by keys [time, value...] (times in seconds, rising),
// linearly between keys and holding the last key's value exactly from its time on:
//   "alpha":  [[0, 0], [0.5, 1]]          opacity
//   "offset": [[0, 0, 0], [0.2, 0, 0.3]]  drawing offset x, y (world units)
//   "scale":  [[0, 1, 1], [0.2, 1.5, 1.5]] drawing scale x, y
// and may give "length" (seconds) when it should last longer than its frames and keys.
//
// A controller, <assets>/<path>.json:
//   {"parameters": {"PlayerWalking": "bool", "PlayerFiring": "trigger"},
//    "default": "Idle",
//    "states": {"Idle": {"clip": "Animations/Hero#Idle"},
//               "Fire": {"clip": {"frames": [...], "fps": 12, "loop": false}, "speed": 1}},
//    "transitions": [{"from": "Idle", "to": "Walk", "when": {"PlayerWalking": true}},
//                    {"from": "Any", "to": "Fire", "trigger": "PlayerFiring"},
//                    {"from": "Fire", "to": "Idle", "atEnd": true}]}
// A controller may be based on another and name the clips file its "#<Clip>" references
// (its own and its base's) are read from; the base's parameters, states and transitions
// come first, a state of the same name replaces the base's, transitions are added after:
//   {"base": "Animations/Controllers/Walker", "clips": "Animations/Zombie1"}
// Every name is checked: an unknown key, state, parameter or clip, a missing frame picture
// or a bad value is a DataError naming the file and line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/resources.h"

namespace eng {

// Keys of one animated property; values are (a, 0) for one-number properties.
struct KeyTrack {
  std::vector<float> times;
  std::vector<Vec2> values;
  bool empty() const { return times.empty(); }
  // The value at a time: the first key's before it, the last key's exactly from its time on.
  Vec2 at(float t) const;
  float lastTime() const { return times.empty() ? 0 : times.back(); }
};

struct Clip {
  std::string name;
  std::vector<std::string> frames;  // picture resource paths
  float fps = 0;
  bool loop = true;
  KeyTrack alpha, offset, scale;
  float length = 0;  // seconds: the longest of its frames, its keys and its "length"
  // Index of the frame shown at a clip time.
  size_t frameAt(float t) const;
};

enum class ParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const Clip> clip;  // nullptr: a state that shows nothing new
  float speed = 1;
};

struct TransitionCondition {
  int parameter = -1;
  bool value = true;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<TransitionCondition> when;  // all must hold
  int trigger = -1;                        // a trigger parameter that must be set (and is used up)
  bool atEnd = false;                      // the state's clip has played to its end
};

struct AnimatorController {
  std::string path;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // in file order, checked in that order
  int defaultState = 0;
  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
};

// Reads controllers and clips through the World's resources and keeps them for the run.
class AnimationLibrary {
 public:
  explicit AnimationLibrary(Resources& resources) : resources_(resources) {}
  // The controller at a resource path; throws DataError.
  std::shared_ptr<const AnimatorController> controller(std::string_view path);

 private:
  using Pointer = nlohmann::json::json_pointer;
  // A clip named by "<file>#<clip>" or written inline (then named after its state).
  std::shared_ptr<const Clip> clipReference(const JsonDocument& doc, const Pointer& where, const std::string& stateName);
  std::shared_ptr<const Clip> parseClip(const JsonDocument& doc, const Pointer& where, std::string name);
  void parseStates(const JsonDocument& doc, AnimatorController& c, bool hasBase);
  void readController(const JsonDocument& doc, AnimatorController& c, std::vector<std::string>& chain);
  void parseTransitions(const JsonDocument& doc, AnimatorController& c);

  Resources& resources_;
  std::string clipsFile_;  // the "clips" of the controller being read, for "#<Clip>" references
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;  // by "<file>#<clip>"
};

}  // namespace eng
