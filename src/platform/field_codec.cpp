/*
 * Holds the two field checks that are not templates: a limit on the size of numbers, and colours
 * read from hex text or from arrays.
 */
#include "platform/field_codec.h"

namespace eng {

void detail::requireWithin(const nlohmann::json& j, float bound) {
  auto check = [bound](const nlohmann::json& n) {
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. Values
    // that are not numbers pass here.
    if (n.is_number() && !(std::fabs(n.get<double>()) <= double(bound)))
      throw FieldError("the number " + n.dump() + " is beyond " + nlohmann::json(bound).dump() +
                       ", the most this field takes");
  };
  check(j);
  if (j.is_array())
    for (auto& e : j) check(e);
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LinkContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw FieldError("expected \"#rrggbb\" or \"#rrggbbaa\", got " + j.dump());
    // `at` is the first of two hex digits: in "#ff8000", byte(3) reads '8' and '0', 8 * 16 + 0 =
    // 128, giving 128 / 255, about 0.502.
    auto byte = [&](size_t at) {
      unsigned value = 0;
      for (size_t i = at; i < at + 2; ++i) {
        char c = s[i];
        value *= 16;
        if (c >= '0' && c <= '9') value += c - '0';
        else if (c >= 'a' && c <= 'f') value += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') value += c - 'A' + 10;
        else throw FieldError("bad colour " + j.dump());
      }
      return static_cast<float>(value) / 255.0f;
    };
    v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  auto f = detail::readFloats(j, 3, 4);
  v = {f[0], f[1], f[2], f.size > 3 ? f[3] : 1.0f};
}

}  // namespace eng
