#pragma once
// The generic property table: one handler per property id, grouped by the kind of node it serves.
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <type_traits>

#include "ml/KnownCast.h"

namespace engine
{
class Node;
}

class NodeExt;

namespace xmlLoader
{

// What applying a property came to.
struct PropertyOutcome
{
    enum class Kind
    {
        handled,
        // The property does nothing on this kind of node (and is not reported).
        notHandled,
        // The node is not of the kinds the property is for (reported).
        wrongKind,
        // No such property (reported).
        unknown,
    };
    Kind kind = Kind::handled;
    // For wrongKind: the kinds the property is for.
    const char* kinds = "";

    static PropertyOutcome handled() { return {}; }
    static PropertyOutcome notHandled() { return {Kind::notHandled}; }
    static PropertyOutcome wrongKind(const char* kinds) { return {Kind::wrongKind, kinds}; }
    static PropertyOutcome unknown() { return {Kind::unknown}; }
    bool isHandled() const { return kind == Kind::handled; }
};

// What a handler found for a value of a kept description, valid while the `version` of what it looked
// in stays the same.
struct PropertyMemo
{
    uint64_t version = 0;
    const void* found = nullptr;
};

struct PropertyValue
{
    // Macro-expanded.
    const std::string& text;
    // As written in the description.
    const std::string& raw;
    // `text` as the handler's own conversion gave it when the description was read; null when the
    // value is converted at each use.
    const void* converted = nullptr;
    // Where a handler keeps what it looked up for this value; null when the value is used once.
    PropertyMemo* memo = nullptr;

    // The value converted by `convert` (a trivially copyable result).
    template <class R, class Convert>
    R as(Convert convert) const
    {
        return converted ? *static_cast<const R*>(converted) : R(convert(text));
    }
};

// Room for a converted value (a rectangle at most).
struct PropertyConstant
{
    alignas(8) unsigned char bytes[16];
};

using PropertyHandler = PropertyOutcome (*)(engine::Node* node, const PropertyValue& value);
// Converts a text once, for descriptions that are read once and built from many times; false when the
// conversion of this text may give another value at another time.
using PropertyConverter = bool (*)(const std::string& text, PropertyConstant& out);

struct PropertyEntry
{
    PropertyHandler apply = nullptr;
    // Null when the handler converts at each use.
    PropertyConverter convert = nullptr;

    constexpr PropertyEntry() = default;
    // From a handler or a lambda without captures.
    template <class Handler>
    constexpr PropertyEntry(Handler handler, PropertyConverter converter = nullptr)
        : apply(handler), convert(converter)
    {
    }
};
using PropertyHandlers = std::map<int, PropertyEntry>;

// Texts that the conversions read the same at any time: no random range ("1..2"), no distance from an
// edge of the screen ("right:10x0") and no offset ("add:").
bool isConstantText(const std::string& text);

template <auto convert>
using Converted = std::decay_t<decltype(convert(std::declval<const std::string&>()))>;

template <auto convert>
bool convertOnce(const std::string& text, PropertyConstant& out)
{
    using R = Converted<convert>;
    static_assert(std::is_trivially_copyable_v<R> && sizeof(R) <= sizeof(out.bytes));
    if (!isConstantText(text))
        return false;
    ::new (static_cast<void*>(out.bytes)) R(convert(text));
    return true;
}

// convertOnce for conversions to plain values; none for texts.
template <auto convert>
constexpr PropertyConverter converterOf()
{
    if constexpr (std::is_trivially_copyable_v<Converted<convert>>)
        return convertOnce<convert>;
    else
        return nullptr;
}

// Applies to the node as a T; wrongKind(kinds) when it is not one.
template <class T, class Apply>
PropertyOutcome applyTo(engine::Node* node, const char* kinds, Apply apply)
{
    T* target = knownCast<T>(node);
    if (!target)
        return PropertyOutcome::wrongKind(kinds);
    apply(target);
    return PropertyOutcome::handled();
}

// The handler that converts the value and gives it to a setter of T; wrongKind(kinds) on other nodes.
template <class T, auto setter, auto convert, const char* kinds>
PropertyOutcome setValue(engine::Node* node, const PropertyValue& value)
{
    return applyTo<T>(node, kinds,
                      [&](T* target)
                      {
                          if constexpr (std::is_trivially_copyable_v<Converted<convert>>)
                              (target->*setter)(value.as<Converted<convert>>(convert));
                          else
                              (target->*setter)(convert(value.text));
                      });
}

// setValue with its conversion done once per description where the text allows.
template <class T, auto setter, auto convert, const char* kinds>
constexpr PropertyEntry setterEntry{setValue<T, setter, convert, kinds>, converterOf<convert>()};

// The value as it is, for setters of texts.
inline const std::string& asText(const std::string& text)
{
    return text;
}

// The handler of attributes that only steer the loading ("type", "template"): sets nothing.
PropertyOutcome ignoreProperty(engine::Node* node, const PropertyValue& value);

// The entry of the id; null when the table has none.
const PropertyEntry* propertyEntry(int id);
// Changes whenever bookProperty changes the names: what was looked up before is stale.
uint64_t propertyTableVersion();
// Applies a value of the attribute `name` (id `id`, handler `handler` or null): the node extension (or
// null) first, then the handler, then the extension's setProperty by name with the value as written.
// Reported when nobody takes it; true when handled.
bool applyAttribute(engine::Node* node, NodeExt* extension, int id, const char* name,
                    PropertyHandler handler, const PropertyValue& value);
// Logs a property that nobody took (unknown, or for another kind of node).
void reportProperty(const engine::Node* node, int id, const char* name,
                    const PropertyOutcome& outcome);

// Transform, order, visibility, colour, names and animations of any node.
void addNodeProperties(PropertyHandlers& handlers);
// Sprites, progress bars, slider bars and shader programs.
void addImageProperties(PropertyHandlers& handlers);
// Labels and their captions.
void addTextProperties(PropertyHandlers& handlers);
// Menu items and sliders.
void addButtonProperties(PropertyHandlers& handlers);
// Scroll menus and blurred layers.
void addLayerProperties(PropertyHandlers& handlers);

}  // namespace xmlLoader
