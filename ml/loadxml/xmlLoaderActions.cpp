/*
 * Builds actions from short texts: a name with arguments, some of which are actions themselves.
 * load_action has the text read into an ActionDescription, kept per thread when it names no macro.
 * build() then finds the name in the table, checks the number of arguments and calls the row's
 * function. That function reads its numbers and comes back to build() for nested actions. A
 * description is not used up by building, so a kept one yields a new action each time. Failure is
 * an empty pointer: wrappers pass it outwards, while Sequence and Spawn drop the part and go on.
 */
#include "ml/loadxml/xmlLoaderActions.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Blink.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackInOut.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/EaseBezierAction.h"
#include "engine/action/EaseBounceIn.h"
#include "engine/action/EaseBounceInOut.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/EaseOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/SkewBy.h"
#include "engine/action/SkewTo.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "engine/base/Log.h"
#include "engine/sprite/Animate.h"
#include "ml/Actions.h"
#include "ml/KnownCast.h"
#include "ml/actions/ActionDescription.h"
#include "ml/actions/FrameAnimations.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

namespace
{
using Built = IntrusivePtr<engine::Action>;
using engine::Vec2;

// One row of the table. The count is a minimum, since build() refuses fewer arguments but accepts
// more: Sequence asks for one and takes as many as the text has.
struct Builder
{
    // How many arguments the text must have.
    size_t arguments;
    Built (*build)(const ActionDescription& description);
};

// Declared ahead because nested() calls it, and it calls the table's functions, which use
// nested().
Built build(const ActionDescription& description);

// The nested action at `index` when it is a T, else empty.
template <class T>
IntrusivePtr<T> nested(const ActionDescription& description, size_t index)
{
    // The temporary pointer from build() holds the action until the new pointer has taken it. An
    // action of another class is released here, and the caller sees an empty result.
    return IntrusivePtr<T>(knownCast<T>(build(description.nested(index)).ptr()));
}

uint8_t byte(int value)
{
    // Limited before the cast, which would otherwise wrap: 300 gives 255 and not 44, and -5 gives
    // 0 and not 251.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Every argument that builds a timed action, in order; the others are left out (logged).
template <class Container>
Built container(const ActionDescription& description)
{
    // Owns the parts while the list is being collected; the plain pointers passed to create()
    // below rely on it.
    std::vector<IntrusivePtr<engine::FiniteTimeAction>> parts;
    for (size_t i = 0; i < description.size(); ++i)
    {
        // An empty argument is skipped without a message, so a stray separator does no harm.
        // Anything else that yields no timed action is named in the log, and the remaining parts
        // are still used.
        if (auto part = nested<engine::FiniteTimeAction>(description, i))
            parts.push_back(part);
        else if (!description.argument(i).empty())
            engine::log("load_action: part [%s] of [%s] is no timed action; left out",
                        description.argument(i).c_str(), description.text().c_str());
    }
    return Container::create(std::vector<engine::FiniteTimeAction*>(parts.begin(), parts.end()));
}

template <class Ease>
Built ease(const ActionDescription& description)
{
    auto inner = nested<engine::ActionInterval>(description, 0);
    // With nothing to wrap the result is empty, and build() reports the text.
    return inner ? Built(Ease::create(inner)) : Built();
}

template <class Ease>
Built rateEase(const ActionDescription& description)
{
    auto inner = nested<engine::ActionInterval>(description, 0);
    // The second argument is the rate; it is not read when there is no inner action.
    return inner ? Built(Ease::create(inner, description.number(1))) : Built();
}

// The arguments are read in order: a random range in one draws before those after it.
template <class Action>
Built pairAction(const ActionDescription& description)
{
    // C++ does not fix the order in which the arguments of a call are evaluated. The first numbers
    // are therefore read into locals, and the last one can stay in the call because the others are
    // done by then.
    const float duration = description.number(0);
    const float x = description.number(1);
    return Action::create(duration, x, description.number(2));
}

template <class Action>
Built pointAction(const ActionDescription& description)
{
    const float duration = description.number(0);
    const float x = description.number(1);
    return Action::create(duration, Vec2(x, description.number(2)));
}

template <class Action>
Built angleAction(const ActionDescription& description)
{
    const float duration = description.number(0);
    return Action::create(duration, description.number(1));
}

template <class Action>
Built jumpAction(const ActionDescription& description)
{
    // Five arguments: duration, x, y, height and number of jumps. "JumpBy" with 1, 40, 0, 20, 2
    // gives a point of (40, 0), a height of 20 and two jumps in one second.
    const float duration = description.number(0);
    const float x = description.number(1);
    const float y = description.number(2);
    const float height = description.number(3);
    return Action::create(duration, Vec2(x, y), height, description.integer(4));
}

template <class Action>
Built durationAction(const ActionDescription& description)
{
    return Action::create(description.number(0));
}

template <class Action>
Built instantAction(const ActionDescription&)
{
    // Arguments are ignored, in keeping with the 0 in the table for these actions.
    return Action::create();
}

Built blink(const ActionDescription& description)
{
    return engine::Blink::create(description.number(0), description.integer(1));
}

Built fadeTo(const ActionDescription& description)
{
    return engine::FadeTo::create(description.number(0), byte(description.integer(1)));
}

Built tintTo(const ActionDescription& description)
{
    const float duration = description.number(0);
    // Target colours, so each channel is brought into 0 to 255.
    const uint8_t r = byte(description.integer(1));
    const uint8_t g = byte(description.integer(2));
    const uint8_t b = byte(description.integer(3));
    return engine::TintTo::create(duration, r, g, b);
}

Built tintBy(const ActionDescription& description)
{
    // Changes of colour, not colours: they may be negative and are passed on without the limit
    // that tintTo applies.
    const float duration = description.number(0);
    return engine::TintBy::create(duration, description.integer(1), description.integer(2),
                                  description.integer(3));
}

Built text(const ActionDescription& description)
{
    const float duration = description.number(0);
    return ActionText::create(duration, description.number(1), true, description.argument(2),
                              description.argument(3));
}

// A pass too short to tell from none repeats once per frame.
bool tinyPass(const engine::FiniteTimeAction& inner)
{
    // A duration of exactly 0 is not tiny by this test; repeat() checks for it separately.
    float pass = inner.getDuration();
    return pass > 0.f && pass <= engine::ActionInterval::timeTolerance(pass);
}

Built repeatForever(const ActionDescription& description)
{
    auto inner = nested<engine::FiniteTimeAction>(description, 0);
    // The message is just a warning: the action is built all the same.
    if (inner && tinyPass(*inner))
        engine::log("load_action: [%s]: a pass of %g s is too short; it repeats once per frame",
                    description.text().c_str(), inner->getDuration());
    return inner ? Built(engine::RepeatForever::create(inner)) : Built();
}

// A negative count is malformed.
Built repeat(const ActionDescription& description)
{
    auto inner = nested<engine::FiniteTimeAction>(description, 0);
    // Read after the nested action, which keeps random draws in the order of the text.
    const int times = description.integer(1);
    // The sign is tested before the cast, since -1 as a 32-bit unsigned would be 4294967295 and
    // pass for a huge count. This block only warns; the action is still built below.
    if (inner && times >= 0 && static_cast<unsigned>(times) > engine::kMaxPassesPerStep &&
        (inner->getDuration() <= 0.f || tinyPass(*inner)))
        engine::log("load_action: [%s]: %d passes of an action of no duration; at most %u run in one frame",
                    description.text().c_str(), times, engine::kMaxPassesPerStep);
    // A count of 0 is accepted and passed on; a negative one gives an empty result, which build()
    // reports.
    return inner && times >= 0 ? Built(engine::Repeat::create(inner, static_cast<unsigned>(times))) : Built();
}

Built bezier(const ActionDescription& description)
{
    auto inner = nested<engine::ActionInterval>(description, 0);
    // Returns before any of the four numbers is read, so a missing inner action draws no random
    // values.
    if (!inner)
        return {};
    const float p0 = description.number(1);
    const float p1 = description.number(2);
    const float p2 = description.number(3);
    return engine::EaseBezierAction::create(inner, p0, p1, p2, description.number(4));
}

Built animate(const ActionDescription& description)
{
    const float duration = description.number(0);
    // The second argument names the animation, and the duration is part of the request. When no
    // animation comes back, nothing is built.
    engine::Animation* animation = FrameAnimations::shared().animation(description.argument(1), duration);
    return animation ? Built(engine::Animate::create(animation)) : Built();
}

const std::unordered_map<std::string, Builder>& builders()
{
    // Made on the first call and constant from then on. Names are matched exactly, case included.
    // A new action needs a row here, and its count must cover each argument that its function
    // cannot do without.
    static const std::unordered_map<std::string, Builder> table = {
        {"Sequence", {1, container<engine::Sequence>}},
        {"Spawn", {1, container<engine::Spawn>}},
        {"DelayTime", {1, durationAction<engine::DelayTime>}},
        {"ScaleTo", {3, pairAction<engine::ScaleTo>}},
        {"ScaleBy", {3, pairAction<engine::ScaleBy>}},
        {"SkewTo", {3, pairAction<engine::SkewTo>}},
        {"SkewBy", {3, pairAction<engine::SkewBy>}},
        {"MoveTo", {3, pointAction<engine::MoveTo>}},
        {"MoveBy", {3, pointAction<engine::MoveBy>}},
        {"RotateTo", {2, angleAction<engine::RotateTo>}},
        {"RotateBy", {2, angleAction<engine::RotateBy>}},
        {"JumpTo", {5, jumpAction<engine::JumpTo>}},
        {"JumpBy", {5, jumpAction<engine::JumpBy>}},
        {"Blink", {2, blink}},
        {"FadeTo", {2, fadeTo}},
        {"FadeIn", {1, durationAction<engine::FadeIn>}},
        {"FadeOut", {1, durationAction<engine::FadeOut>}},
        {"TintTo", {4, tintTo}},
        {"TintBy", {4, tintBy}},
        {"Text", {2, text}},
        {"RepeatForever", {1, repeatForever}},
        {"Repeat", {2, repeat}},
        {"EaseIn", {2, rateEase<engine::EaseIn>}},
        {"EaseOut", {2, rateEase<engine::EaseOut>}},
        {"EaseInOut", {2, rateEase<engine::EaseInOut>}},
        {"BounceIn", {1, ease<engine::EaseBounceIn>}},
        {"BounceOut", {1, ease<engine::EaseBounceOut>}},
        {"BounceInOut", {1, ease<engine::EaseBounceInOut>}},
        {"BackIn", {1, ease<engine::EaseBackIn>}},
        {"BackOut", {1, ease<engine::EaseBackOut>}},
        {"BackInOut", {1, ease<engine::EaseBackInOut>}},
        {"SineIn", {1, ease<engine::EaseSineIn>}},
        {"SineOut", {1, ease<engine::EaseSineOut>}},
        {"SineInOut", {1, ease<engine::EaseSineInOut>}},
        {"Bezier", {5, bezier}},
        {"Animate", {2, animate}},
        {"RemoveSelf", {0, instantAction<engine::RemoveSelf>}},
        {"Show", {0, instantAction<engine::Show>}},
        {"Hide", {0, instantAction<engine::Hide>}},
    };
    return table;
}
Built build(const ActionDescription& description)
{
    auto row = builders().find(description.name());
    // An unknown name gives an empty result without a message from here; a Sequence or Spawn
    // around it logs the part it leaves out.
    if (row == builders().end())
        return {};
    const Builder& builder = row->second;
    // Checked before the call, so the table's functions can read their required arguments without
    // testing for them. Example: "MoveTo" with two arguments has 2 < 3, is logged and builds
    // nothing.
    if (description.size() < builder.arguments)
    {
        engine::log("load_action: [%s] needs %zu arguments, has %zu; builds nothing",
                    description.text().c_str(), builder.arguments, description.size());
        return {};
    }
    Built action = builder.build(description);
    // Logged at each level that fails: when the inner action of an "EaseIn" cannot be built, the
    // "EaseIn" is reported as well.
    if (!action)
        engine::log("load_action: [%s] builds nothing", description.text().c_str());
    return action;
}
}  // namespace

IntrusivePtr<engine::Action> load_action(const std::string& text)
{
    // A text naming no macro reads the same at any time: read once. Texts made with macros may vary
    // without end, so only so many are kept.
    constexpr size_t kKeptTexts = 4096;
    // One map per thread, so no lock is needed. Nothing is removed from it, which is why its size
    // is limited below.
    static thread_local std::unordered_map<std::string, std::unique_ptr<const ActionDescription>> kept;
    // Read afresh each time and not kept, because the macros may have other values at the next
    // call.
    if (text.find("##") != std::string::npos)
        return build(ActionDescription(text));
    auto found = kept.find(text);
    if (found != kept.end())
        return build(*found->second);
    auto description = std::make_unique<const ActionDescription>(text);
    // Taken before the move. Moving a unique_ptr leaves the object where it is, so the reference
    // holds whether the map now owns the description or, with 4096 texts kept, the local pointer
    // still does.
    const ActionDescription& read = *description;
    if (kept.size() < kKeptTexts)
        kept.emplace(text, std::move(description));
    return build(read);
}

IntrusivePtr<engine::Action> load_action(const pugi::xml_node& element)
{
    return load_action(element.attribute("value").as_string());
}

IntrusivePtr<engine::Action> load_action_from_file(const std::string& path)
{
    // The shared document is held until the return, because the element passed on is just a handle
    // into it.
    SharedDocument doc = cachedDocument(path);
    if (!doc)
        return {};
    // A document without an element gives a null node, whose "value" reads as an empty text.
    return load_action(rootElement(*doc));
}

}  // namespace xmlLoader
