// Properties of scroll menus and blurred layers.
#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/LayerBlur.h"
#include "ml/ScrollMenu.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
// Named arrays, because a string literal cannot be a template argument; wrongKind reports this
// text.
constexpr char kScrollMenuKind[] = "scrollmenu";
constexpr char kBlurKind[] = "layerblur";

// Fixes the node type and its kind name, leaving the setter and the conversion to choose. A
// conversion to a plain value runs once per description when the text is constant: "5" is
// converted on reading, "1..2" at each use.
template <auto setter, auto convert>
constexpr PropertyEntry menuSetter = setterEntry<ScrollMenu, setter, convert, kScrollMenuKind>;
}  // namespace

void addLayerProperties(PropertyHandlers& handlers)
{
    handlers[kAlignCols] = menuSetter<&ScrollMenu::setAlignedColums, strToInt>;
    handlers[kAlignStartPos] = menuSetter<&ScrollMenu::setAlignedStartPosition, strToPoint>;
    handlers[kGridSize] = menuSetter<&ScrollMenu::setGrisSize, strToSize>;
    // The cast picks the overload that takes a rectangle; an overloaded name alone cannot be
    // deduced as a template argument.
    handlers[kScissorRect] = menuSetter<static_cast<void (Scissor<engine::Layer>::*)(const engine::Rect&)>(
                                            &Scissor<engine::Layer>::setScissorRect),
                                        strToRect>;
    handlers[kScissorEnabled] = menuSetter<&ScrollMenu::setScissorEnabled, strToBool>;
    handlers[kScrollEnabled] = menuSetter<&ScrollMenu::setScrollEnabled, strToBool>;
    handlers[kAllowScrollByX] = menuSetter<&ScrollMenu::setAllowScrollByX, strToBool>;
    handlers[kAllowScrollByY] = menuSetter<&ScrollMenu::setAllowScrollByY, strToBool>;
    handlers[kMouseScrollEnabled] = menuSetter<&ScrollMenu::setMouseScrollEnabled, strToBool>;
    handlers[kMouseScrollSpeed] = menuSetter<&ScrollMenu::setMouseScrollSpeed, strToFloat>;
    // Goes through setterEntry directly, since its target is a LayerBlur and other nodes are
    // reported against "layerblur".
    handlers[kUseBlur] = setterEntry<LayerBlur, &LayerBlur::setIsUseBlur, strToBool, kBlurKind>;
}

}  // namespace xmlLoader
