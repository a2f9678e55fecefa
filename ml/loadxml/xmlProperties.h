#pragma once
// Node properties by name: the attributes of a node description. Each name has a numeric id; a node
// extension may take ids (and names outside the table) itself before the generic table applies them.
#include <string>
#include <string_view>

namespace engine
{
class Node;
}

class NodeExt;

namespace xmlLoader
{

enum PropertyId : int
{
    kUnknownProperty = 0,
    kType = 20,
    kPos = 21,
    kX = 22,
    kY = 23,
    kScale = 24,
    kRotation = 25,
    kStrech = 26,
    kSize = 27,
    kVisible = 28,
    kZOrder = 29,
    kGlobalZOrder = 30,
    kCenter = 31,
    kTag = 32,
    kCascadeColor = 33,
    kCascadeOpacity = 34,
    kName = 35,
    kImage = 36,
    kBlending = 37,
    kOpacity = 38,
    kColor = 39,
    kAnimation = 40,
    kImageNormal = 41,
    kImageSelected = 42,
    kImageDisabled = 43,
    kText = 44,
    kFont = 45,
    kFontTTF = 47,
    kFontSize = 48,
    kTextWidth = 49,
    kTextAlign = 50,
    kEnableShadow = 51,
    kDisableShadow = 52,
    kEnableOutline = 53,
    kDisableOutline = 54,
    kEnableGlow = 55,
    kDisableGlow = 56,
    kCallback = 57,
    kEnabled = 58,
    kScaleEffect = 59,
    kSound = 60,
    kPath = 61,
    kTemplate = 62,
    kAlignCols = 63,
    kAlignStartPos = 64,
    kGridSize = 65,
    kScissorRect = 66,
    kScissorEnabled = 67,
    kScrollEnabled = 68,
    kAllowScrollByX = 69,
    kAllowScrollByY = 70,
    kMouseScrollEnabled = 71,
    kMouseScrollSpeed = 72,
    kProgressType = 74,
    kPercent = 75,
    kMidpoint = 76,
    kBarChangeRate = 77,
    kUseBlur = 78,
    kProgressImage = 80,
    kShaderProgram = 81,
};

// Adds (or renames) a property; the table starts with the framework's properties.
void bookProperty(const std::string& name, int id);
// The id of the name; kUnknownProperty for a name not in the table.
int strToPropertyType(std::string_view name);
// The name of the id; empty when none has it.
std::string propertyTypeToStr(int id);

// Applies an attribute to the node; "template" is ignored. Names that the table does not take go to
// the node extension's setProperty(name, value) with the value as written. A property nobody takes is
// logged once per id and node name. True when handled.
bool setProperty(engine::Node* node, const std::string& name, const std::string& value);
// The value is macro-expanded; the node extension gets the first chance. True when handled.
bool setProperty(engine::Node* node, int id, const std::string& value);
// setProperty(node, name, value) for a loader that knows the node's extension (or null) already and
// leaves "template" out itself.
bool setPropertyOf(engine::Node* node, NodeExt* extension, const char* name, const char* value);

}  // namespace xmlLoader
