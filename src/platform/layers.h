// The physics layer table: layer names (index = layer number) and which layers collide.
// The game's table lives in data (assets/layers.json), with each layer documented there.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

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
