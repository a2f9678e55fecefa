// Properties of sprites, progress bars and slider bars, and shader programs.
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Slider.h"
#include "ml/Conversions.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/KnownCast.h"
#include "ml/Log.h"
#include "ml/Slider.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/xmlProperties.h"

namespace xmlLoader
{

namespace
{
using Outcome = PropertyOutcome;
using Value = PropertyValue;

// The registered frame of that name, or null; found once per value while the frames stay the same.
engine::SpriteFrame* frameOf(const Value& v)
{
    // Null when the value is used once or names macros, which may expand differently at each load;
    // the lookup then runs every time.
    PropertyMemo* memo = v.memo;
    const uint64_t version = ImageManager::version();
    // A null frame is remembered too, so a name that is a plain image file skips the lookup until
    // the version changes.
    if (memo && memo->version == version)
        return static_cast<engine::SpriteFrame*>(const_cast<void*>(memo->found));
    engine::SpriteFrame* frame = ImageManager::shared().spriteFrame(v.text);
    // The version is read again in case the lookup itself changed it; with the earlier number the
    // memo would be stale at once.
    if (memo)
        *memo = PropertyMemo{ImageManager::version(), frame};
    return frame;
}

// A registered sprite frame of that name, else the image file as texture.
void setImage(engine::Sprite* sprite, const Value& v)
{
    const std::string& name = v.text;
    if (engine::SpriteFrame* frame = frameOf(v))
        sprite->setSpriteFrame(frame);
    else
        sprite->setTexture(name);
}

// A new sprite of a frame or file; null (logged) when there is neither.
engine::Sprite* makeSprite(const std::string& name, const engine::Node* owner)
{
    engine::SpriteFrame* frame = ImageManager::shared().spriteFrame(name);
    engine::Sprite* sprite =
        frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create(name);
    if (!sprite)
        engine::log("xmlLoader: no image [%s] for node [%s]", name.c_str(), owner->getName().c_str());
    return sprite;
}

// The sprite a shader program or blend function applies to: the node itself or a progress bar's sprite.
engine::Sprite* drawnSprite(engine::Node* node)
{
    if (auto* sprite = knownCast<engine::Sprite>(node))
        return sprite;
    // Can be null while the bar has no sprite, so a null result alone does not tell such a bar
    // from an unsuitable node.
    if (auto* progress = knownCast<engine::ProgressTimer>(node))
        return progress->getSprite();
    return nullptr;
}

// The grayscale program comes from the engine's own cache, any other name or path from the custom
// shader cache.
IntrusivePtr<engine::GLProgram> findProgram(const std::string& name)
{
    if (name == engine::GLProgram::SHADER_NAME_GRAYSCALE)
        return engine::GLProgramCache::getInstance()->getGLProgram(name);
    return CustomShadersCache::shared().program(name);
}

// A program that cannot be found is logged and still counts as handled: the sprite keeps the
// program it had, and the property is not offered to the extension by name.
Outcome setShader(engine::Node* node, const Value& v)
{
    engine::Sprite* sprite = drawnSprite(node);
    if (!sprite)
        return Outcome::wrongKind("sprite || progress");
    IntrusivePtr<engine::GLProgram> program = findProgram(v.text);
    if (program)
        sprite->setGLProgram(program);
    else
        engine::log("cannot create GL shader program by name or path: [%s]", v.text.c_str());
    return Outcome::handled();
}

// A sprite is changed in place, while a progress bar gets a new sprite and keeps its old one when
// makeSprite fails. Nodes of other kinds are left alone and still give handled, so nothing is
// reported.
Outcome setImageOf(engine::Node* node, const Value& v)
{
    if (auto* sprite = knownCast<engine::Sprite>(node))
        setImage(sprite, v);
    else if (auto* progress = knownCast<engine::ProgressTimer>(node))
    {
        if (engine::Sprite* sprite = makeSprite(v.text, node))
            progress->setSprite(sprite);
    }
    else if (auto* slider = knownCast<mlSlider>(node))
        slider->setBarTexture(v.text);
    return Outcome::handled();
}

Outcome setBlending(engine::Node* node, const Value& v)
{
    // The kind is checked first because drawnSprite gives null both for a foreign node and for a
    // bar without a sprite. The former is a wrongKind; the latter is logged once and counts as
    // handled.
    const bool drawsSprite = knownCast<engine::Sprite>(node) || knownCast<engine::ProgressTimer>(node);
    if (!drawsSprite)
        return Outcome::wrongKind("sprite || progress");
    if (engine::Sprite* sprite = drawnSprite(node))
        sprite->setBlendFunc(strToBlendFunc(v.text));
    else
        log_once("xmlLoader: progress bar [%s] has no sprite to blend", node->getName().c_str());
    return Outcome::handled();
}

// A progress bar property; other nodes do not take it.
template <class Apply>
Outcome onProgress(engine::Node* node, Apply apply)
{
    auto* progress = knownCast<engine::ProgressTimer>(node);
    if (!progress)
        return Outcome::notHandled();
    apply(progress);
    return Outcome::handled();
}
}  // namespace

void addImageProperties(PropertyHandlers& handlers)
{
    // The entries here carry no converter, so texts are converted at each use and setImageOf can
    // be given a memo.
    handlers[kImage] = setImageOf;
    handlers[kBlending] = setBlending;
    handlers[kShaderProgram] = setShader;
    handlers[kProgressType] = [](engine::Node* node, const Value& v)
    {
        // The inner lambda may capture by reference because onProgress calls it before returning;
        // the outer one captures nothing, as a PropertyHandler is a plain function pointer.
        return onProgress(node,
                          [&](engine::ProgressTimer* progress)
                          {
                              // Any text but exactly "radial", an empty one included, makes a bar.
                              progress->setType(v.text == "radial" ? engine::ProgressTimer::Type::RADIAL
                                                                   : engine::ProgressTimer::Type::BAR);
                          });
    };
    handlers[kPercent] = [](engine::Node* node, const Value& v)
    {
        // Sliders take whole percents and the cast drops the fraction: "37.9" sets 37 on a slider
        // but 37.9 on a progress bar.
        if (auto* slider = knownCast<engine::Slider>(node))
        {
            slider->setPercent(static_cast<int>(strToFloat(v.text)));
            return Outcome::handled();
        }
        return onProgress(
            node, [&](engine::ProgressTimer* progress) { progress->setPercentage(strToFloat(v.text)); });
    };
    handlers[kMidpoint] = [](engine::Node* node, const Value& v)
    {
        return onProgress(
            node, [&](engine::ProgressTimer* progress) { progress->setMidpoint(strToPoint(v.text)); });
    };
    handlers[kBarChangeRate] = [](engine::Node* node, const Value& v)
    {
        return onProgress(
            node, [&](engine::ProgressTimer* progress) { progress->setBarChangeRate(strToPoint(v.text)); });
    };
}

}  // namespace xmlLoader
