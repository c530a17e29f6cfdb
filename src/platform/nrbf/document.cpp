/*
 * Looks up a document's objects by id and a record's values by member name. The typed accessors
 * share objectAt, which follows one reference and throws unless it leads to the wanted kind of
 * object.
 */
#include "platform/nrbf/document.h"

namespace eng::nrbf {

namespace {

template <class Wanted>
const Wanted& objectAt(const Document& doc, const Value& value, std::string_view what,
                       std::string_view kind) {
  const auto* ref = std::get_if<ObjectRef>(&value);
  if (ref == nullptr) {
    // Neither this error nor the next has an offset, as no object was found to take one from.
    throw FormatError(std::string(what) + " is not a reference to " + std::string(kind));
  }
  const Object* object = doc.find(ref->id);
  if (object == nullptr) {
    throw FormatError(std::string(what) + " refers to object " + std::to_string(ref->id) +
                             ", which the stream does not hold");
  }
  const auto* wanted = std::get_if<Wanted>(object);
  if (wanted == nullptr) {
    throw FormatError(offsetOf(*object), std::string(what) + " is not " + std::string(kind));
  }
  return *wanted;
}

}  // namespace

std::size_t offsetOf(const Object& object) {
  return std::visit([](const auto& o) { return o.offset; }, object);
}

// The pointer leads into the document's own map, so it must not outlive the document.
const Object* Document::find(std::int32_t id) const {
  const auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const ClassObject& Document::classAt(const Value& value, std::string_view what) const {
  return objectAt<ClassObject>(*this, value, what, "a class record");
}

const StringObject& Document::stringAt(const Value& value, std::string_view what) const {
  return objectAt<StringObject>(*this, value, what, "a string");
}

const ArrayObject& Document::arrayAt(const Value& value, std::string_view what) const {
  return objectAt<ArrayObject>(*this, value, what, "an array");
}

const ClassObject& Document::rootClass() const {
  // An unknown root id, or a root that is not a class record, throws in classAt.
  return classAt(ObjectRef{rootId}, "the root object");
}

const Value* Document::member(const ClassObject& object, std::string_view name) const {
  const ClassLayout& layout = layoutOf(object);
  for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
    if (layout.memberNames[i] == name) {
      // Names and values pair up by position; at() throws if the record holds fewer values than
      // its layout has names.
      return &object.values.at(i);
    }
  }
  return nullptr;
}

// Only absence throws: a member that is present but null is returned, and the caller has to check
// its kind.
const Value& Document::requireMember(const ClassObject& object, std::string_view name) const {
  const Value* value = member(object, name);
  if (value == nullptr) {
    throw FormatError(object.offset, "the " + layoutOf(object).name + " record has no member '" +
                                         std::string(name) + "'");
  }
  return *value;
}

}  // namespace eng::nrbf
