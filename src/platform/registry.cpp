/*
 * Finds component classes by registered name or by C++ type, makes components from them and sets
 * their fields from JSON. Registry hands out ClassInfoBase pointers that it goes on owning;
 * readFields then matches each JSON key to a FieldInfo and runs its read function on the
 * component. An unknown class or field ends in a FieldError.
 */
#include "platform/registry.h"

#include <algorithm>

#include "platform/component.h"

namespace eng {

void ClassInfoBase::stamp(Component& c) const { c.info_ = this; }

const FieldInfo* ClassInfoBase::field(std::string_view n) const {
  // Later entries win, so a derived class can redeclare a base field.
  for (auto it = fields_.rbegin(); it != fields_.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

const OpInfo* ClassInfoBase::op(std::string_view n) const {
  // Searched from the back like fields, so a derived class's operation hides a base one of the
  // same name.
  for (auto it = ops_.rbegin(); it != ops_.rend(); ++it)
    if (it->name == n) return &*it;
  return nullptr;
}

// Values are applied one at a time, so a throw part way leaves the earlier fields already set.
void ClassInfoBase::readFields(Component& c, const nlohmann::json& values, LinkContext& links) const {
  for (auto& [key, value] : values.items()) {
    // A field declared under either of these names would never be read here.
    if (key == "type" || key == "enabled") continue;
    const FieldInfo* f = field(key);
    if (!f) {
      std::string known;
      for (auto& fi : fields_) known += (known.empty() ? "" : ", ") + fi.name;
      throw FieldError(name_ + " has no field '" + key + "'" +
                       (known.empty() ? std::string(" (it has no fields)") : " (fields: " + known + ")"),
                       key);
    }
    try {
      f->read(c, value, links);
    } catch (const FieldError& e) {
      throw FieldError(name_ + "." + key + ": " + e.what(), key);
    } catch (const nlohmann::json::exception& e) {
      throw FieldError(name_ + "." + key + ": " + e.what(), key);
    }
  }
}

const ClassInfoBase* Registry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfoBase* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::make(std::string_view name) const {
  const ClassInfoBase* info = find(name);
  if (!info) throw FieldError("unknown component '" + std::string(name) + "'");
  return info->make();
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : classes_) out.push_back(n);
  // The map is hashed, so its own order is arbitrary.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
