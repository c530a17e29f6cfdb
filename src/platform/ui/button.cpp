/*
 * Reads button handlers from scene data, checks them while loading and runs them as pointers
 * press, release or click. Reading keeps the names and defers the object link; running follows
 * that link, looks the component up again by type and calls the operation by name. A count of
 * holding pointers decides when press and release handlers run.
 */
#include "platform/ui/button.h"

#include <stdexcept>

#include "platform/object.h"
#include "platform/world.h"

namespace eng {

namespace {
const std::string& textKey(const nlohmann::json& j, const char* key) {
  if (!j.contains(key) || !j[key].is_string() || j[key].get_ref<const std::string&>().empty())
    throw FieldError(std::string("a handler needs \"") + key + "\" as a non-empty text, got " + j.dump());
  return j[key].get_ref<const std::string&>();
}

// The argument must match the operation both ways: a missing one and a superfluous one are both
// errors.
void checkOperation(const UiHandler& h, const Registry& registry) {
  const ClassInfoBase* info = registry.find(h.component);
  if (!info) throw FieldError("a handler names the unknown component '" + h.component + "'");
  const OpInfo* op = info->op(h.op);
  if (!op) throw FieldError(h.component + " has no operation '" + h.op + "' for a handler");
  if (op->takesArg && h.arg.is_null())
    throw FieldError(h.component + "." + h.op + " needs an \"arg\"");
  if (!op->takesArg && !h.arg.is_null())
    throw FieldError(h.component + "." + h.op + " takes no argument, but the handler gives " + h.arg.dump());
}
}  // namespace

void FieldCodec<UiHandler>::read(const nlohmann::json& j, UiHandler& v, LinkContext& ctx) {
  if (!j.is_object()) throw FieldError("a handler is {\"object\", \"component\", \"op\", \"arg\"}, got " + j.dump());
  for (auto& [key, value] : j.items())
    if (key != "object" && key != "component" && key != "op" && key != "arg")
      throw FieldError("unknown key '" + key + "' in a handler");
  // Filled aside, so an error thrown below leaves the caller's handler as it was.
  UiHandler h;
  h.object = textKey(j, "object");
  h.component = textKey(j, "component");
  h.op = textKey(j, "op");
  if (j.contains("arg")) {
    const nlohmann::json& a = j["arg"];
    if (!a.is_number() && !a.is_string()) throw FieldError("a handler's \"arg\" is a number or a text, got " + a.dump());
    h.arg = a;
  }
  if (ctx.world) checkOperation(h, ctx.world->registry());
  // Captures the shared slot, not the local handler, so the link still lands after the handler is
  // moved into v.
  ctx.defer(h.object, [slot = h.target, component = h.component, path = h.object](Object* target) {
    if (!target->componentByType(component))
      throw FieldError("the handler's object '" + path + "' has no " + component);
    *slot = target;
  }, h.target.get());
  v = std::move(h);
}

nlohmann::json FieldCodec<UiHandler>::write(const UiHandler& v) {
  nlohmann::json j = {{"object", v.object}, {"component", v.component}, {"op", v.op}};
  if (!v.arg.is_null()) j["arg"] = v.arg;
  return j;
}

// An unfilled or dead target or a missing component gives false; a component without the operation
// throws.
bool UiHandler::run() const {
  Object* o = target ? target->get() : nullptr;
  if (!o) return false;
  Component* c = o->componentByType(component);
  if (!c) return false;
  const OpInfo* info = c->classInfo() ? c->classInfo()->op(op) : nullptr;
  if (!info) throw std::runtime_error(component + " on '" + o->path() + "' has no operation '" + op + "'");
  info->call(*c, arg);
  return true;
}

Color Button::tint() const {
  if (!interactable) return disabledColor;
  return isHeld() ? pressedColor : normalColor;
}

// With two overlapping pointers the count goes 1, 2, 1, 0: press handlers run at the first step,
// release handlers at the last.
void Button::pointerDown() {
  if (++holders_ == 1) runAll(onDown, downFns_);
}

void Button::pointerUp(bool clicked) {
  // A release with no counted press is ignored, so the count never goes negative.
  if (holders_ == 0) return;
  if (--holders_ == 0) runAll(onUp, upFns_);
  // Tested after the release handlers, so one that clears interactable also cancels the click.
  if (clicked && interactable) runAll(onClick, clickFns_);
}

void Button::runAll(const std::vector<UiHandler>& data, const std::vector<std::function<void()>>& code) {
  // Copies: a handler may add handlers or change the lists it came from.
  auto dataCopy = data;
  auto codeCopy = code;
  for (const UiHandler& h : dataCopy) h.run();
  for (auto& fn : codeCopy) fn();
}

}  // namespace eng
