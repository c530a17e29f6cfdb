/*
 * Turns JSON into animation clips and animator controllers, and samples clips at a given time. A
 * request enters at controller(), which has readController merge the chain of base controllers
 * from the bottom up; parseStates resolves each state's clip through clipReference, and
 * parseTransitions turns names into indices. During one such request clipsFile_ carries the clips
 * file that short references use. Finished controllers and referenced clips are cached. Bad data
 * is reported through JsonDocument::fail with the pointer of the value at fault, and the code
 * after such a call relies on it not returning.
 */
#include "platform/render/animation_data.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/field_codec.h"

namespace eng {

namespace {
using json = nlohmann::json;
using Pointer = json::json_pointer;

constexpr const char* kAnyState = "Any";
constexpr const char* kClipsSuffix = ".clips";  // Animations/Hero -> Animations/Hero.clips.json
constexpr size_t kMaxFrames = 4096;
constexpr size_t kMaxKeys = 4096;

using Keys = std::set<std::string, std::less<>>;
// "about" is accepted in every key set but never read here, so data can carry notes.
const Keys kControllerKeys = {"base", "clips", "parameters", "default", "states", "transitions", "about"};
// Counts the bases below the requested controller: eight are read, and a ninth is refused with the
// same message as a loop.
constexpr int kMaxControllerBases = 8;
const Keys kStateKeys = {"clip", "speed", "about"};
const Keys kTransitionKeys = {"from", "to", "when", "trigger", "atEnd", "about"};
const Keys kClipKeys = {"name", "frames", "fps", "loop", "alpha", "offset", "scale", "length", "about"};
const Keys kClipsFileKeys = {"clips", "about"};

// A const lookup cannot add a missing key, and the library leaves its result undefined, so callers
// check that the value exists first.
const json& at(const JsonDocument& doc, const Pointer& where) { return doc.root[where]; }

// Run before any key of an object is read: it makes later contains() and index calls valid, and
// turns a misspelt key into an error instead of a setting silently ignored.
void checkObject(const JsonDocument& doc, const Pointer& where, const Keys& allowed, const char* what) {
  const json& j = at(doc, where);
  if (!j.is_object()) doc.fail(where, std::string("expected ") + what + " (a JSON object)");
  for (auto& [k, v] : j.items())
    if (!allowed.count(k)) doc.fail(where / k, std::string("unknown key '") + k + "' in " + what);
}

// A number that a float holds.
float asFloat(const JsonDocument& doc, const Pointer& where) {
  // readNumber knows nothing of the document, so its error is reported again with the place of the
  // value.
  try {
    return detail::readNumber<float>(at(doc, where));
  } catch (const FieldError& e) {
    doc.fail(where, e.what());
  }
}

float number(const JsonDocument& doc, const Pointer& where, float min, const char* what) {
  const json& j = at(doc, where);
  if (!j.is_number()) doc.fail(where, std::string("expected a number for ") + what);
  float v = asFloat(doc, where);
  // The finite test catches NaN, which would pass the comparison with min.
  if (!std::isfinite(v) || v < min) doc.fail(where, std::string(what) + " must be at least " + std::to_string(min));
  return v;
}

std::string text(const JsonDocument& doc, const Pointer& where, const char* what) {
  const json& j = at(doc, where);
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) doc.fail(where, std::string("expected a name for ") + what);
  return j.get<std::string>();
}

bool flag(const JsonDocument& doc, const Pointer& where, const char* what) {
  const json& j = at(doc, where);
  if (!j.is_boolean()) doc.fail(where, std::string("expected true or false for ") + what);
  return j.get<bool>();
}

// [[time, v1...], ...] with times rising from 0 or later.
KeyTrack readTrack(const JsonDocument& doc, const Pointer& where, size_t valueCount) {
  // An empty list is refused, so a track that is present has at least one key.
  const json& j = at(doc, where);
  if (!j.is_array() || j.empty() || j.size() > kMaxKeys) doc.fail(where, "expected a list of keys [time, value...]");
  KeyTrack track;
  for (size_t i = 0; i < j.size(); ++i) {
    const json& k = j[i];
    if (!k.is_array() || k.size() != valueCount + 1 || !std::all_of(k.begin(), k.end(), [](auto& e) { return e.is_number(); }))
      doc.fail(where / i, "a key is [time" + std::string(valueCount == 1 ? ", value]" : ", x, y]"));
    float t = asFloat(doc, where / i / 0);
    // Times are compared as floats, after conversion, so two that differ only beyond float
    // precision are refused too. Strictly rising times keep KeyTrack::at from dividing by zero.
    if (!std::isfinite(t) || t < 0 || (!track.times.empty() && t <= track.times.back()))
      doc.fail(where / i, "key times must start at 0 or later and rise");
    track.times.push_back(t);
    // One-value tracks such as alpha use x and leave y at 0.
    track.values.push_back({asFloat(doc, where / i / 1), valueCount > 1 ? asFloat(doc, where / i / 2) : 0.0f});
  }
  return track;
}

std::string listOf(const json& object) {
  std::string out;
  for (auto& [k, v] : object.items()) out += (out.empty() ? "" : ", ") + k;
  return out;
}
}  // namespace

// Linear between keys and held flat outside them. With times 0, 1, 3 and t = 2, upper_bound finds
// index 2, so i is 1, f is 0.5 and the result lies halfway between the second and third values.
Vec2 KeyTrack::at(float t) const {
  // An empty track gives a default Vec2, not a neutral opacity or scale, so callers must tell an
  // absent track apart.
  if (times.empty()) return {};
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();  // exactly the last key: fades end on their value
  size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
  float f = (t - times[i]) / (times[i + 1] - times[i]);
  return values[i] + (values[i + 1] - values[i]) * f;
}

// Does not loop: past the end it stays on the last frame, so a looping caller wraps the time
// first. At 10 fps with 4 frames, t = 0.25 gives frame 2 and t = 0.9 gives 3, clamped from 9. A
// clip without frames also gives 0, which is then no valid index.
size_t Clip::frameAt(float t) const {
  if (frames.empty() || fps <= 0) return 0;
  auto i = static_cast<size_t>(std::max(0.0f, std::floor(t * fps)));
  return std::min(i, frames.size() - 1);
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Transitions and defaultState store these indices, so states may be replaced in place or
// appended, but not removed or reordered while a controller is built.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// --- clips ---------------------------------------------------------------------------

std::shared_ptr<const Clip> AnimationLibrary::parseClip(const JsonDocument& doc, const Pointer& where, std::string name) {
  checkObject(doc, where, kClipKeys, "a clip");
  const json& j = at(doc, where);
  auto clip = std::make_shared<Clip>();
  // The clip's own "name" wins over the one passed in, which is the state's name for an inline
  // clip and the key for one from a clips file.
  clip->name = j.contains("name") ? text(doc, where / "name", "the clip") : std::move(name);
  if (j.contains("frames")) {
    const json& f = j["frames"];
    if (!f.is_array() || f.size() > kMaxFrames) doc.fail(where / "frames", "frames must be a list of picture paths");
    for (size_t i = 0; i < f.size(); ++i) {
      std::string path = text(doc, where / "frames" / i, "a frame's picture");
      bool found = false;
      try {
        found = resources_.exists(path, ".png");
      } catch (const DataError& e) {
        // An error about the path itself is reported at the frame that names it, in this document.
        doc.fail(where / "frames" / i, e.reason);
      }
      if (!found) doc.fail(where / "frames" / i, "there is no picture '" + path + "'");
      clip->frames.push_back(std::move(path));
    }
    // The length below divides by fps, so frames need a rate from the data; number() keeps it at
    // 0.001 or more.
    if (!clip->frames.empty() && !j.contains("fps")) doc.fail(where, "a clip with frames needs \"fps\"");
  }
  if (j.contains("fps")) clip->fps = number(doc, where / "fps", 0.001f, "fps");
  if (j.contains("loop")) clip->loop = flag(doc, where / "loop", "loop");
  if (j.contains("alpha")) clip->alpha = readTrack(doc, where / "alpha", 1);
  if (j.contains("offset")) clip->offset = readTrack(doc, where / "offset", 2);
  if (j.contains("scale")) clip->scale = readTrack(doc, where / "scale", 2);
  // "length" can only extend a clip. Six frames at 12 fps last 0.5 s; with a last alpha key at 0.8
  // and "length" 0.3 the clip lasts 0.8 s.
  float length = j.contains("length") ? number(doc, where / "length", 0, "length") : 0;
  if (!clip->frames.empty()) length = std::max(length, float(clip->frames.size()) / clip->fps);
  for (const KeyTrack* t : {&clip->alpha, &clip->offset, &clip->scale}) length = std::max(length, t->lastTime());
  clip->length = length;
  return clip;
}

// Takes an inline clip object, a full reference or a short one. With clipsFile_ "Animations/Hero",
// "#Run" becomes "Animations/Hero#Run", which is clip "Run" in Animations/Hero.clips.json. Inline
// clips are parsed anew each time and not cached.
std::shared_ptr<const Clip> AnimationLibrary::clipReference(const JsonDocument& doc, const Pointer& where,
                                                            const std::string& stateName) {
  const json& j = at(doc, where);
  if (j.is_object()) return parseClip(doc, where, stateName);
  std::string ref = text(doc, where, "the clip (\"Animations/<Name>#<Clip>\" or a clip object)");
  // text() has refused an empty string, so front() is valid.
  if (ref.front() == '#') {
    if (clipsFile_.empty())
      doc.fail(where, "the clip '" + ref + "' names a clip of the controller's \"clips\" file, and none is given");
    ref = clipsFile_ + ref;
  }
  size_t hash = ref.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == ref.size())
    doc.fail(where, "a clip reference is \"Animations/<Name>#<Clip>\", got '" + ref + "'");
  // Looked up after the short form is expanded, so both spellings share one clip.
  if (auto it = clips_.find(ref); it != clips_.end()) return it->second;
  std::string file = ref.substr(0, hash) + kClipsSuffix, name = ref.substr(hash + 1);
  bool found = false;
  try {
    found = resources_.exists(file, ".json");
  } catch (const DataError& e) {
    doc.fail(where, e.reason);
  }
  if (!found) doc.fail(where, "there is no clips file '" + file + ".json'");
  const JsonDocument& clips = resources_.json(file);
  checkObject(clips, Pointer(), kClipsFileKeys, "a clips file");
  if (!clips.root.contains("clips") || !clips.root["clips"].is_object())
    clips.fail(Pointer(), "a clips file is {\"clips\": {\"<Name>\": {...}}}");
  // Reported in the referring document, since the reference is wrong; faults inside the clip are
  // reported in the clips file.
  if (!clips.root["clips"].contains(name))
    doc.fail(where, "'" + file + ".json' has no clip '" + name + "' (it has: " + listOf(clips.root["clips"]) + ")");
  // The name is appended as a single pointer token, so a "/" in it needs no escaping.
  auto clip = parseClip(clips, Pointer("/clips") / name, name);
  // Reached only when parsing succeeded, so a broken clip is never cached.
  clips_.emplace(ref, clip);
  return clip;
}

// --- controllers ---------------------------------------------------------------------

void AnimationLibrary::parseStates(const JsonDocument& doc, AnimatorController& c, bool hasBase) {
  if (doc.root.contains("states")) {
    const json& states = doc.root["states"];
    if (!states.is_object() || states.empty()) doc.fail(Pointer("/states"), "a controller needs at least one state");
    for (auto& [name, s] : states.items()) {
      Pointer where = Pointer("/states") / name;
      // parseTransitions reads this name in "from" as the wildcard, so a state called so could not
      // be told from it.
      if (name == kAnyState) doc.fail(where, "\"Any\" names every state in transitions; no state may be called so");
      checkObject(doc, where, kStateKeys, "a state");
      AnimatorState state;
      state.name = name;
      if (s.contains("clip")) state.clip = clipReference(doc, where / "clip", name);
      if (s.contains("speed")) state.speed = number(doc, where / "speed", 0, "speed");
      // Replacing in the same slot keeps the base's transitions valid. If the base has Idle at 0
      // and Run at 1, a derived Run takes slot 1 and a new Jump goes to 2. The whole state is
      // replaced: a clip or speed the derived one leaves out is not taken from the base.
      if (int i = c.stateIndex(name); i >= 0) {
        c.states[i] = std::move(state);  // a derived controller replaces its base's state
      } else {
        c.states.push_back(std::move(state));
      }
    }
  }
  // Checked after the states are merged, so a derived controller can choose a state that only its
  // base defines.
  if (!doc.root.contains("default")) {
    if (hasBase) return;  // the base's default holds
    doc.fail(Pointer(), "a controller needs a \"default\" state");
  }
  std::string def = text(doc, Pointer("/default"), "the default state");
  c.defaultState = c.stateIndex(def);
  if (c.defaultState < 0) doc.fail(Pointer("/default"), "there is no state '" + def + "'");
}

// Needs the parameters and states already merged. The entries are appended, so a base's
// transitions stay ahead of those of the controllers derived from it.
void AnimationLibrary::parseTransitions(const JsonDocument& doc, AnimatorController& c) {
  if (!doc.root.contains("transitions")) return;
  const json& list = doc.root["transitions"];
  if (!list.is_array()) doc.fail(Pointer("/transitions"), "transitions must be a list");
  auto stateAt = [&](const Pointer& where, bool anyAllowed) {
    std::string n = text(doc, where, "a state");
    // The wildcard is allowed only in "from"; in "to" it fails as an unknown state.
    if (anyAllowed && n == kAnyState) return AnimatorTransition::kAnyState;
    int i = c.stateIndex(n);
    if (i < 0) doc.fail(where, "there is no state '" + n + "'");
    return i;
  };
  for (size_t i = 0; i < list.size(); ++i) {
    Pointer where = Pointer("/transitions") / i;
    checkObject(doc, where, kTransitionKeys, "a transition");
    const json& j = list[i];
    if (!j.contains("from") || !j.contains("to")) doc.fail(where, "a transition needs \"from\" and \"to\"");
    AnimatorTransition t;
    t.from = stateAt(where / "from", true);
    t.to = stateAt(where / "to", false);
    if (j.contains("when")) {
      if (!j["when"].is_object()) doc.fail(where / "when", "\"when\" maps flags to true or false");
      for (auto& [name, v] : j["when"].items()) {
        int p = c.parameterIndex(name);
        // Triggers are refused here; they have their own "trigger" key.
        if (p < 0 || c.parameters[p].type != ParameterType::Bool)
          doc.fail(where / "when" / name, "there is no flag '" + name + "' among the parameters");
        t.when.push_back({p, flag(doc, where / "when" / name, "a flag's value")});
      }
    }
    if (j.contains("trigger")) {
      std::string name = text(doc, where / "trigger", "a trigger");
      t.trigger = c.parameterIndex(name);
      if (t.trigger < 0 || c.parameters[t.trigger].type != ParameterType::Trigger)
        doc.fail(where / "trigger", "there is no trigger '" + name + "' among the parameters");
    }
    if (j.contains("atEnd")) t.atEnd = flag(doc, where / "atEnd", "atEnd");
    // An empty "when" or an "atEnd" of false counts as no condition.
    if (t.when.empty() && t.trigger < 0 && !t.atEnd)
      doc.fail(where, "a transition needs a condition (\"when\", \"trigger\" or \"atEnd\")");
    c.transitions.push_back(std::move(t));
  }
}

std::shared_ptr<const AnimatorController> AnimationLibrary::controller(std::string_view path) {
  if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
  std::string p(path);
  if (!resources_.exists(p, ".json"))
    throw DataError(resources_.filePath(p, ".json"), 0, "there is no animator controller '" + p + "'");
  auto c = std::make_shared<AnimatorController>();
  c->path = p;
  // The member still holds the last controller's clips file, and readController sets it only when
  // empty, so without this the old file would be used for short references.
  clipsFile_.clear();
  std::vector<std::string> chain;
  readController(resources_.json(p), *c, chain);
  // Stored only after the whole chain was read, so a failed load leaves no half-built controller
  // behind.
  controllers_.emplace(p, c);
  return c;
}

// Fills one shared controller. The base is read in the middle, before this document's parameters,
// states and transitions, so that these can override or refer to what it defined.
void AnimationLibrary::readController(const JsonDocument& doc, AnimatorController& c, std::vector<std::string>& chain) {
  checkObject(doc, Pointer(), kControllerKeys, "an animator controller");
  chain.push_back(doc.file);
  // Set before the base is read, so the most derived controller's file wins and the base's own
  // "#Clip" references resolve in it too. A controller without "clips" takes the file of its
  // nearest base that has one.
  if (doc.root.contains("clips") && clipsFile_.empty()) clipsFile_ = text(doc, Pointer("/clips"), "the clips file");
  bool hasBase = doc.root.contains("base");
  if (hasBase) {
    std::string base = text(doc, Pointer("/base"), "the base controller");
    bool found = false;
    try {
      found = resources_.exists(base, ".json");
    } catch (const DataError& e) {
      doc.fail(Pointer("/base"), e.reason);
    }
    if (!found) doc.fail(Pointer("/base"), "there is no animator controller '" + base + "'");
    const JsonDocument& baseDoc = resources_.json(base);
    // The chain holds every file read so far, this one included, so a controller naming itself as
    // base is caught as well.
    if (std::find(chain.begin(), chain.end(), baseDoc.file) != chain.end() || chain.size() > kMaxControllerBases)
      doc.fail(Pointer("/base"), "the controller '" + base + "' leads back to itself");
    readController(baseDoc, c, chain);
  }
  if (doc.root.contains("parameters")) {
    const json& params = doc.root["parameters"];
    if (!params.is_object()) doc.fail(Pointer("/parameters"), "parameters map names to \"bool\" or \"trigger\"");
    for (auto& [name, type] : params.items()) {
      std::string t = type.is_string() ? type.get<std::string>() : std::string();
      if (t != "bool" && t != "trigger") doc.fail(Pointer("/parameters") / name, "a parameter is \"bool\" or \"trigger\"");
      // A parameter the base declared keeps its index and type; declaring it again changes
      // nothing.
      if (c.parameterIndex(name) < 0)
        c.parameters.push_back({name, t == "bool" ? ParameterType::Bool : ParameterType::Trigger});
    }
  }
  if (!doc.root.contains("states") && !hasBase) doc.fail(Pointer(), "a controller needs \"states\"");
  // States come first because transitions look up their indices.
  parseStates(doc, c, hasBase);
  parseTransitions(doc, c);
}

}  // namespace eng
