/*
 * Turns a property name and its text into a change on a node. The name gives a numeric id through
 * a table that can grow at run time, the id picks a handler from a vector built once, and the
 * value is macro-expanded on the way. The node extension is asked by id before the handler runs;
 * when attributes are applied by name it gets a second chance, with the name and the raw text.
 * What nobody takes ends in the log and a false result.
 */
#include "ml/loadxml/xmlProperties.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/node/Node.h"
#include "ml/Log.h"
#include "ml/NodeExt.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/RecipeText.h"

namespace xmlLoader
{

namespace
{

// Looked up by every attribute of every description: hashed, and by a view of the name.
struct NameHash
{
    using is_transparent = void;
    // Stored strings and looked-up views must hash alike, so both pass through the string_view
    // hash. Together with is_transparent and std::equal_to<> this lets find() take a view without
    // building a std::string.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using NameTable = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

NameTable frameworkProperties()
{
    return {
        {"type", kType},
        {"pos", kPos},
        {"x", kX},
        {"y", kY},
        {"scale", kScale},
        {"rotation", kRotation},
        {"strech", kStrech},
        {"size", kSize},
        {"visible", kVisible},
        {"z", kZOrder},
        {"globalzorder", kGlobalZOrder},
        {"center", kCenter},
        {"tag", kTag},
        {"cascadecolor", kCascadeColor},
        {"cascadeopacity", kCascadeOpacity},
        {"name", kName},
        {"image", kImage},
        {"blending", kBlending},
        {"opacity", kOpacity},
        {"color", kColor},
        {"animation", kAnimation},
        {"imageN", kImageNormal},
        {"imageS", kImageSelected},
        {"imageD", kImageDisabled},
        {"text", kText},
        {"font", kFont},
        {"fontttf", kFontTTF},
        {"fontsize", kFontSize},
        {"textwidth", kTextWidth},
        {"textalign", kTextAlign},
        {"enableshadow", kEnableShadow},
        {"disableshadow", kDisableShadow},
        {"enableoutline", kEnableOutline},
        {"disableoutline", kDisableOutline},
        {"enableglow", kEnableGlow},
        {"disableglow", kDisableGlow},
        {"callback", kCallback},
        {"enabled", kEnabled},
        {"scale_effect", kScaleEffect},
        {"sound", kSound},
        {"path", kPath},
        {"template", kTemplate},
        {"cols", kAlignCols},
        {"alignstartpos", kAlignStartPos},
        {"gridsize", kGridSize},
        {"scissorrect", kScissorRect},
        {"scissorenabled", kScissorEnabled},
        {"scrollenabled", kScrollEnabled},
        {"allowscrollbyx", kAllowScrollByX},
        {"allowscrollbyy", kAllowScrollByY},
        {"mousescrollenabled", kMouseScrollEnabled},
        {"mousescrollspeed", kMouseScrollSpeed},
        {"progresstype", kProgressType},
        {"percent", kPercent},
        {"midpoint", kMidpoint},
        {"barchangerate", kBarChangeRate},
        {"useblur", kUseBlur},
        {"progressimage", kProgressImage},
        {"shaderprogram", kShaderProgram},
    };
}

// A function-local static is built on first use, so a name can be booked even during the static
// initialisation of another source file.
NameTable& names()
{
    static NameTable table = frameworkProperties();
    return table;
}

// Starts at 1 and rises with each booking.
uint64_t& tableVersion()
{
    static uint64_t version = 1;
    return version;
}

// By id, empty where no handler is booked.
const std::vector<PropertyEntry>& handlers()
{
    static const std::vector<PropertyEntry> table = []
    {
        PropertyHandlers all;
        addNodeProperties(all);
        addImageProperties(all);
        addTextProperties(all);
        addButtonProperties(all);
        addLayerProperties(all);
        // Index equals id: a highest id of 81 gives 82 slots. This relies on the last key being
        // the largest and on at least one handler having been added, since rbegin() is
        // dereferenced unchecked.
        std::vector<PropertyEntry> byId(size_t(all.rbegin()->first) + 1);
        for (const auto& [id, entry] : all)
            byId[size_t(id)] = entry;
        return byId;
    }();
    return table;
}

PropertyHandler handlerOf(int id)
{
    const PropertyEntry* entry = propertyEntry(id);
    return entry ? entry->apply : nullptr;
}

// The extension comes first so that a node class can override the generic handler for an id. It is
// asked even for kUnknownProperty, and gets the expanded text.
PropertyOutcome dispatch(engine::Node* node, NodeExt* extension, int id, PropertyHandler handler,
                         const PropertyValue& value)
{
    TD_ASSERT(node != nullptr);
    if (extension && extension->setProperty(id, value.text))
        return PropertyOutcome::handled();
    if (!handler)
        return PropertyOutcome::unknown();
    return handler(node, value);
}

}  // namespace

// A handled outcome logs nothing. The unknown message carries only the id, so an unbooked name
// shows up as 0.
void reportProperty(const engine::Node* node, int id, const char* name, const PropertyOutcome& outcome)
{
    if (outcome.kind == PropertyOutcome::Kind::unknown)
        log_once("property with name[%d] not dispathed node by name[%s]", id, node->getName().c_str());
    else if (outcome.kind == PropertyOutcome::Kind::wrongKind)
        log_once("xmlLoader: property [%s] is for a node of kind [%s]; node [%s] is not one", name,
                 outcome.kinds, node->getName().c_str());
}

// A single dot does not count: "0.5,1.2" is constant, while "1..5" and "a:b" are not.
bool isConstantText(const std::string& text)
{
    return text.find("..") == std::string::npos && text.find(':') == std::string::npos;
}

// Null for ids outside the vector and for gaps inside it, whose apply is empty. The pointer stays
// valid until static destruction, because the table is never changed after it is built.
const PropertyEntry* propertyEntry(int id)
{
    const std::vector<PropertyEntry>& table = handlers();
    if (id < 0 || size_t(id) >= table.size() || !table[size_t(id)].apply)
        return nullptr;
    return &table[size_t(id)];
}

// Moves on with every bookProperty, even one that repeats an existing pair, so an id looked up
// earlier still holds while this number is unchanged.
uint64_t propertyTableVersion()
{
    return tableVersion();
}

// The second try by name also follows a handler that refused the node's kind, not just an unknown
// id. The failure is reported after both tries, so an extension that takes the name keeps the log
// quiet.
bool applyAttribute(engine::Node* node, NodeExt* extension, int id, const char* name,
                    PropertyHandler handler, const PropertyValue& value)
{
    PropertyOutcome outcome = dispatch(node, extension, id, handler, value);
    if (outcome.isHandled())
        return true;
    if (extension && extension->setProperty(name, value.raw))
        return true;
    reportProperty(node, id, name, outcome);
    return false;
}

// An existing name is moved to the new id; a second name for an id leaves the first one working.
void bookProperty(const std::string& name, int id)
{
    names()[name] = id;
    ++tableVersion();
}

int strToPropertyType(std::string_view name)
{
    auto it = names().find(name);
    return it == names().end() ? kUnknownProperty : it->second;
}

// Scans the whole table, unlike the hashed lookup in the other direction.
std::string propertyTypeToStr(int id)
{
    // Of several names of one id, the first in alphabetical order, whatever the table's order.
    const std::string* first = nullptr;
    for (const auto& [name, value] : names())
        if (value == id && (!first || name < *first))
            first = &name;
    return first ? *first : std::string();
}

// Unlike the path by name, the extension is asked by id alone here. The buffer gives the expansion
// room and has to outlive the dispatch; the name is searched for only when there is a failure to
// report.
bool setProperty(engine::Node* node, int id, const std::string& value)
{
    const RecipeText text(value);
    std::string buffer;
    PropertyOutcome outcome =
        dispatch(node, NodeExt::of(node), id, handlerOf(id), PropertyValue{text.expanded(buffer), value});
    if (!outcome.isHandled())
        reportProperty(node, id, propertyTypeToStr(id).c_str(), outcome);
    return outcome.isHandled();
}

// A name missing from the table is not turned away here: it goes on as id 0, so the extension
// still gets both its chances.
bool setPropertyOf(engine::Node* node, NodeExt* extension, const char* name, const char* value)
{
    const int id = strToPropertyType(name);
    const RecipeText text(value);
    std::string buffer;
    return applyAttribute(node, extension, id, name, handlerOf(id),
                          PropertyValue{text.expanded(buffer), text.raw});
}

bool setProperty(engine::Node* node, const std::string& name, const std::string& value)
{
    if (name == "template")
        return true;
    return setPropertyOf(node, NodeExt::of(node), name.c_str(), value.c_str());
}

}  // namespace xmlLoader
