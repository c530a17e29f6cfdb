/*
 * Keeps the numbered layer names and a 32 by 32 table of colliding pairs, and turns names into
 * numbers. A load replaces both, first collecting the names, then resolving the pairs against
 * them. A layer field read with a world in its context is checked against that world's table, so
 * the table has to be loaded first.
 */
#include "platform/layers.h"

#include <stdexcept>

#include "platform/resources.h"
#include "platform/world.h"

namespace eng {

void FieldCodec<LayerName>::read(const nlohmann::json& j, LayerName& v, LinkContext& ctx) {
  if (!j.is_string()) throw FieldError("expected a layer's name, got " + j.dump());
  std::string n = j.get<std::string>();
  // An empty name passes, as does any string when the context has no world; v changes only after
  // the check.
  if (!n.empty() && ctx.world && ctx.world->layers().index(n) < 0) throw FieldError("unknown layer '" + n + "'");
  v.name = std::move(n);
}

Layers::Layers() {
  names.push_back("Default");
  matrix[0][0] = true;
}

void Layers::load(const nlohmann::json& data, const std::string& file) {
  auto fail = [&](const std::string& what) { throw DataError(file, 0, what); };
  if (!data.is_object() || !data.contains("layers") || !data["layers"].is_array())
    fail("the layer table needs a \"layers\" array");
  const auto& list = data["layers"];
  if (list.size() > kMaxLayers) fail("more than 32 layers");
  // The constructor's Default layer goes too, so it remains only if the data names it.
  names.clear();
  matrix = {};
  for (auto& l : list) {
    if (!l.is_object() || !l.contains("name") || !l["name"].is_string()) fail("every layer needs a \"name\"");
    std::string n = l["name"].get<std::string>();
    if (index(n) >= 0) fail("the layer '" + n + "' is named twice");
    names.push_back(n);
  }
  // A second pass, so that a layer can name one listed after it.
  for (size_t a = 0; a < list.size(); ++a) {
    const auto& l = list[a];
    if (!l.contains("collidesWith")) continue;
    if (!l["collidesWith"].is_array()) fail("collidesWith of '" + names[a] + "' must be an array of layer names");
    for (auto& other : l["collidesWith"]) {
      if (!other.is_string()) fail("collidesWith of '" + names[a] + "' must hold layer names");
      int b = index(other.get<std::string>());
      if (b < 0) fail("the layer '" + names[a] + "' collides with an unknown layer '" + other.get<std::string>() + "'");
      setCollide(static_cast<int>(a), b, true);
    }
  }
}

int Layers::index(std::string_view n) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == n) return static_cast<int>(i);
  return -1;
}

int Layers::require(std::string_view n) const {
  int i = index(n);
  if (i < 0) throw std::runtime_error("unknown layer '" + std::string(n) + "'");
  return i;
}

const std::string& Layers::name(int layer) const {
  // Static because a reference is returned and has to outlive the call.
  static const std::string none = "(no layer)";
  return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : none;
}

void Layers::setCollide(int a, int b, bool on) {
  matrix[a & 31][b & 31] = on;
  matrix[b & 31][a & 31] = on;
}

}  // namespace eng
