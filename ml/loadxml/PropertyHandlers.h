#pragma once
// The generic property table: one handler per property id, grouped by the kind of node it serves.
#include <map>
#include <string>

namespace engine
{
class Node;
}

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

struct PropertyValue
{
    // Macro-expanded.
    const std::string& text;
    // As written in the description.
    const std::string& raw;
};

using PropertyHandler = PropertyOutcome (*)(engine::Node* node, const PropertyValue& value);
using PropertyHandlers = std::map<int, PropertyHandler>;

// Applies to the node as a T; wrongKind(kinds) when it is not one.
template <class T, class Apply>
PropertyOutcome applyTo(engine::Node* node, const char* kinds, Apply apply)
{
    T* target = dynamic_cast<T*>(node);
    if (!target)
        return PropertyOutcome::wrongKind(kinds);
    apply(target);
    return PropertyOutcome::handled();
}

// The handler that converts the value and gives it to a setter of T; wrongKind(kinds) on other nodes.
template <class T, auto setter, auto convert, const char* kinds>
PropertyOutcome setValue(engine::Node* node, const PropertyValue& value)
{
    return applyTo<T>(node, kinds, [&](T* target) { (target->*setter)(convert(value.text)); });
}

// The value as it is, for setters of texts.
inline const std::string& asText(const std::string& text)
{
    return text;
}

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
