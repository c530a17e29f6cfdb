// Setting a component's field on an object written as scene data (the JSON shape of
// scene_loader.h), the way a map's custom properties become an object's field values.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class World;

// Sets a field on `objectSpec` (a plain object or a template instance) or on one of its
// children. `target` is "Field", "Component.Field", "Child/Path/Field" or
// "Child/Path/Component.Field"; child paths follow templates (a template's children are
// the instance's). The component is the named one, or else the first on that object whose
// class has the field (for an instance its template's components come first). The value
// is checked by reading it into a scratch component of that class; a text given for a
// field of numbers in brackets ("-9, -1.28, 0") is read as those numbers. For an instance
// the value goes into its "components" (the root) or its "set" (a child), which the scene
// loader merges into the template's components. Throws FieldError saying what is wrong.
void setObjectField(World& world, nlohmann::json& objectSpec, std::string_view target, const nlohmann::json& value);

// The name an object written as scene data gets: its "name", else its template's, else
// "Object".
std::string objectSpecName(World& world, const nlohmann::json& objectSpec);

}  // namespace eng
