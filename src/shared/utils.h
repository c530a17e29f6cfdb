#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct Utils {
  // The number's decimal text, with a "0" in front when that text is one
  // character long: 7 -> "07", 12 -> "12", -5 -> "-5".
  static std::string Get2DigitNumber(int number);
};

// A float as a JSON number that reads back as the same 32-bit float: an
// integer when the value is one, else the shortest decimal that does (0.4,
// not 0.4000000059604645). NaN and infinities, which JSON cannot hold, give
// the texts "NaN", "-NaN", "Infinity" and "-Infinity" (a NaN of other bits:
// "NaN(0x7fc00001)"), so every float comes back bit for bit.
nlohmann::ordered_json floatToJson(float value);

// The float nearest to a JSON number, or the value of one of the texts above;
// nothing for other JSON values and for numbers that round beyond the float
// range (3.4028235e38, the largest float as printed, is still in it).
std::optional<float> floatFromJson(const nlohmann::ordered_json& value);
