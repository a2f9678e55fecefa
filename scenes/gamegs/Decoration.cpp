/*
 * Builds a map ornament from one element of the level file: the animation named after the element,
 * then name, place, depth and action from the level.
 */
#include "scenes/gamegs/Decoration.h"

#include "engine/files/FileUtils.h"
#include "ml/loadxml/XmlDocument.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"

namespace
{
const char* const kAnimations = "ini/maps/animations/";
}  // namespace

Decoration::Decoration() = default;

Decoration::~Decoration() = default;

bool Decoration::init()
{
    return SpriteExt::init();
}

IntrusivePtr<Decoration> Decoration::createFromXmlNode(const pugi::xml_node& element)
{
    IntrusivePtr<Decoration> decoration = Decoration::create();
    const std::string kind = element.name();
    const std::string file = kAnimations + kind + ".xml";
    // Loaded first, so the level's name, position and depth override what the animation file sets.
    if (engine::FileUtils::getInstance()->isFileExist(file))
        xmlLoader::load(decoration.ptr(), file);
    decoration->setName(kind);
    const engine::Point position(element.attribute("x").as_float(0), element.attribute("y").as_float(0));
    decoration->setPosition(position);
    decoration->setStartPosition(position);
    // A depth of 0 counts as not given and follows the position: y = 120 gives order -120, so
    // ornaments lower on the map draw over higher ones.
    const float z = element.attribute("z").as_float(0);
    decoration->setLocalZOrder(static_cast<int>(z != 0 ? z : -position.y));
    decoration->setActionDescription(element.attribute("action").as_string(""));
    if (!decoration->getActionDescription().empty())
        if (IntrusivePtr<engine::Action> action = xmlLoader::load_action(decoration->getActionDescription()))
            decoration->setAction(action.ptr());
    return decoration;
}

void Decoration::setAction(engine::Action* action)
{
    _action = action;
    // The clone runs, so the kept action stays unstarted.
    if (action)
        runAction(action->clone());
}
