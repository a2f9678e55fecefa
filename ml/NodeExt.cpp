/*
 * Gives engine nodes loading from XML descriptions, along with named actions, event lists and
 * parameters. A load takes a cached recipe or a parsed element, applies it to the node while the
 * extension is booked with the loader, then calls onLoaded, which passes the news down to child
 * extensions. loadActions and loadEvents fill maps by name, from which getAction and runEvent
 * later answer.
 */
#include "ml/NodeExt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "ml/NodeHelpers.h"
#include "ml/events/EventsList.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/DirectoryStack.h"
#include "ml/loadxml/ElementRecipe.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/ParamFile.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"

namespace
{
std::string nodeName(NodeExt* extension)
{
    engine::Node* node = extension->as_node_pointer();
    return node ? node->getName() : std::string();
}

// Applies a description to the extension's node, the extension's callbacks within reach, then tells it.
template <class Apply>
void applyAsRoot(NodeExt* extension, Apply apply)
{
    // Holds the node through the whole load, as the description or onLoaded may release other
    // references to it.
    IntrusivePtr<engine::Node> node(extension->as_node_pointer());
    xmlLoader::bookDirectory(extension);
    apply(node.ptr());
    xmlLoader::unbookDirectory(extension);
    extension->onLoaded();
}
}  // namespace

NodeExt* NodeExt::of(engine::Node* node)
{
    if (!node)
        return nullptr;
    // The answer for each node type seen: the extension's place in an object of that type, or none. A
    // cross-cast walks the whole class hierarchy, and every node of a description asks.
    struct Known
    {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    // A marker no real offset takes: 0 and negative distances are possible, since the extension
    // may lie before the node part of the object.
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    // One list per thread, so lookups need no lock.
    static thread_local std::vector<Known> known;
    // This is the type of the complete object, not just engine::Node. Objects of one such type
    // share a layout, which is why a distance measured once holds for the others.
    const std::type_info* type = &typeid(*node);
    for (const Known& entry : known)
        if (entry.type == type)
            return entry.offset == kNone
                       ? nullptr
                       : reinterpret_cast<NodeExt*>(reinterpret_cast<char*>(node) + entry.offset);
    auto* extension = dynamic_cast<NodeExt*>(node);
    known.push_back({type, extension ? reinterpret_cast<char*>(extension) - reinterpret_cast<char*>(node) : kNone});
    return extension;
}

NodeExt::NodeExt() = default;

NodeExt::~NodeExt() = default;

NodeExt::Callback NodeExt::get_callback_by_description(const std::string& description)
{
    return nullptr;
}

bool NodeExt::init()
{
    return true;
}

void NodeExt::load(const std::string& directory, const std::string& file)
{
    // Both "ui" and "ui/" with "a.xml" give "ui/a.xml"; an empty directory leaves the file name as
    // the whole path.
    if (directory.empty() || directory.back() == '/')
        load(directory + file);
    else
        load(directory + "/" + file);
}

void NodeExt::load(const std::string& path)
{
    if (path.empty())
        return;
    xmlLoader::SharedRecipe recipe = xmlLoader::cachedRecipe(path);
    // Without a node or a usable recipe nothing is applied, and onLoaded is not called either.
    if (as_node_pointer() && recipe && recipe->element)
        applyAsRoot(this, [&recipe](engine::Node* node) { xmlLoader::apply(node, *recipe, 0); });
}

void NodeExt::load(const pugi::xml_node& element)
{
    if (as_node_pointer() && element)
        applyAsRoot(this, [&element](engine::Node* node) { xmlLoader::apply(node, element, 0); });
}

// The walk stops at a child without an extension, so nodes below it are not told from here. An
// override has to call this method if its children are to hear of the load.
void NodeExt::onLoaded()
{
    engine::Node* node = as_node_pointer();
    if (!node)
        return;
    // A child's onLoaded may add or remove children of this node.
    std::vector<IntrusivePtr<engine::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (const IntrusivePtr<engine::Node>& child : children)
    {
        if (NodeExt* extension = NodeExt::of(child.ptr()))
            extension->onLoaded();
    }
}

bool NodeExt::setProperty(int intproperty, const std::string& value)
{
    // False tells the caller that the property was not taken here; derived classes answer true for
    // those they handle.
    return false;
}

bool NodeExt::setProperty(const std::string& stringproperty, const std::string& value)
{
    return false;
}

bool NodeExt::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "paramcollection")
        return false;
    loadParams(element);
    return true;
}

engine::Node* NodeExt::getChildByPath(const std::string& path)
{
    engine::Node* node = as_node_pointer();
    return node ? getNodeByPath(node, path) : nullptr;
}

engine::Node* NodeExt::getChildByPath(const std::vector<int>& tags)
{
    engine::Node* node = as_node_pointer();
    return node ? getNodeByTagsPath(node, tags) : nullptr;
}

bool NodeExt::runEvent(const std::string& name)
{
    auto it = _events.find(name);
    if (it == _events.end())
        return false;
    // An event may remove this node from the tree; node and list live until the list is done.
    IntrusivePtr<engine::Node> keep(as_node_pointer());
    // A second reference, because an event may load events or otherwise change the map while the
    // list runs.
    IntrusivePtr<EventsList> list = it->second;
    list->execute(this);
    return true;
}

engine::Action* NodeExt::getAction(const std::string& name)
{
    auto it = _actions.find(name);
    // Hands out the stored action itself, not a copy. The map keeps its reference, so the pointer
    // can go stale once an action of the same name is loaded.
    return it == _actions.end() ? nullptr : it->second.ptr();
}

void NodeExt::loadActions(const pugi::xml_node& element)
{
    for (pugi::xml_node entry : element.children())
    {
        if (entry.type() != pugi::node_element)
            continue;
        std::string name = entry.attribute("name").as_string();
        std::string value = entry.attribute("value").as_string();
        IntrusivePtr<engine::Action> action = xmlLoader::load_action(value);
        if (!action)
        {
            engine::log("NodeExt: action [%s] of node [%s] builds nothing from [%s]; skipped", name.c_str(),
                        nodeName(this).c_str(), value.c_str());
            continue;
        }
        // A repeated name replaces the earlier action, unlike event lists, which grow.
        _actions[name] = action;
    }
}

void NodeExt::loadEvents(const pugi::xml_node& element)
{
    for (pugi::xml_node entry : element.children())
    {
        if (entry.type() != pugi::node_element)
            continue;
        std::string name = xmlLoader::macros::parse(entry.attribute("name").as_string());
        // A name met again, in this element or a later load, adds its events after those already
        // there. An entry without events still creates a list, so runEvent answers true for it.
        IntrusivePtr<EventsList>& list = _events[name];
        if (!list)
            list = EventsList::create();
        for (pugi::xml_node description : entry.children())
        {
            if (description.type() != pugi::node_element)
                continue;
            IntrusivePtr<EventBase> event = xmlLoader::load_event(description);
            if (!event)
            {
                engine::log("NodeExt: event [%s] in list [%s] of node [%s] is no event kind; skipped",
                            description.name(), name.c_str(), nodeName(this).c_str());
                continue;
            }
            list->push_back(event);
        }
    }
}

void NodeExt::loadParams(const pugi::xml_node& element)
{
    xmlLoader::load_paramcollection(_params, element);
}
