#pragma once
// Actions written as text: Name[arguments], nested, e.g.
//   RepeatForever[Sequence[ScaleTo[0.2,1.1,1.1],ScaleTo[0.2,1,1]]]
//   Animate[0.5,[folder:units::,indexes:explosion.png,1:6]]
// Whitespace is not significant and macros are expanded. The names are those of the engine's actions
// (Sequence, Spawn, DelayTime, ScaleTo/By, SkewTo/By, MoveTo/By, RotateTo/By, JumpTo/By, Blink,
// FadeTo/In/Out, TintTo/By, RepeatForever, Repeat, RemoveSelf, Show, Hide), the eases (EaseIn, EaseOut,
// EaseInOut, BounceIn/Out/InOut, BackIn/Out/InOut, SineIn/Out/InOut, Bezier), Animate (a frame
// animation) and Text (a counting label, see ActionText).
#include <string>

#include <pugixml.hpp>

#include "ml/IntrusivePtr.h"

namespace engine
{
class Action;
}

namespace xmlLoader
{
// A new action, or empty for an unknown name, a text without "[", or arguments it cannot be built
// from (too few, or nested actions of the wrong kind: logged).
IntrusivePtr<engine::Action> load_action(const std::string& text);
// The action of the element's attribute "value".
IntrusivePtr<engine::Action> load_action(const pugi::xml_node& element);
// The action of the first element of the XML file.
IntrusivePtr<engine::Action> load_action_from_file(const std::string& path);
}  // namespace xmlLoader
