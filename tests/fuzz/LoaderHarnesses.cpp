// Harnesses of the XML loader: a described node added to a running scene, and action texts run on a node.
#include <string>

#include "engine/action/Action.h"
#include "engine/node/Node.h"
#include "ml/ImageManager.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/Harnesses.h"

namespace td::fuzz
{

int xmlNode(const uint8_t* data, size_t size)
{
    FuzzWorld& world = FuzzWorld::get();
    engine::Scene* scene = world.scene();
    world.write("res/fuzz.xml", data, size);
    {
        // The block drops this reference before endInput() empties the scene. A null node means
        // the input was refused, which is a valid outcome.
        IntrusivePtr<engine::Node> node = xmlLoader::load_node("fuzz.xml");
        if (node)
        {
            scene->addChild(node);
            world.step(5);
        }
    }
    world.endInput();
    // Macros are kept outside the node, so they are cleared separately or would reach the next
    // input.
    xmlLoader::macros::clear();
    return 0;
}

int actionText(const uint8_t* data, size_t size)
{
    FuzzWorld& world = FuzzWorld::get();
    engine::Scene* scene = world.scene();
    {
        // The input has no terminating zero, so the string is built from pointer and size.
        IntrusivePtr<engine::Action> action =
            xmlLoader::load_action(std::string(reinterpret_cast<const char*>(data), size));
        if (action)
        {
            engine::Node* node = engine::Node::create();
            scene->addChild(node);
            node->runAction(action);
            // Ten frames cover about 0.17 s; a longer action is cut short when endInput() removes
            // its node.
            world.step(10);
        }
    }
    world.endInput();
    return 0;
}

}  // namespace td::fuzz
