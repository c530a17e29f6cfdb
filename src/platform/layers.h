// The physics layer table: layer names (index = layer number) and which layers collide.
// The game's table lives in data (assets/layers.json), with each layer documented there.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/field_codec.h"

namespace eng {

// A layer named by a component's field, checked against the layer table when the scene
// is read (empty: none), so a misspelt name is refused at load.
struct LayerName {
  std::string name;
  bool empty() const { return name.empty(); }
};

template <>
struct FieldCodec<LayerName> {
  static void read(const nlohmann::json& j, LayerName& v, LinkContext& ctx);
  static nlohmann::json write(const LayerName& v) { return v.name; }
};

class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  Layers();
  // {"layers": [{"name": "Player", "collidesWith": ["Platform", ...], "about": "..."}, ...]}
  // Collision is symmetric: naming a pair on either side makes them collide.
  void load(const nlohmann::json& data, const std::string& file);
  int index(std::string_view name) const;  // -1 when unknown
  int require(std::string_view name) const;  // throws naming an unknown layer
  const std::string& name(int layer) const;
  bool collide(int a, int b) const { return matrix[a & 31][b & 31]; }
  void setCollide(int a, int b, bool on);
  uint16_t categoryBits(int layer) const;
  size_t count() const { return names.size(); }

 private:
  std::vector<std::string> names;
  std::array<std::bitset<kMaxLayers>, kMaxLayers> matrix{};
};

}  // namespace eng
