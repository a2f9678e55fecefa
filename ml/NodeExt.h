#pragma once
// The mix-in that makes an engine node scriptable from XML: named actions, named event lists,
// parameters and callback descriptions. Combined with an engine node class by multiple inheritance
// (NodeExt_, SpriteExt, MenuExt, LayerExt).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ml/IntrusivePtr.h"
#include "ml/ParamCollection.h"

namespace engine
{
class Action;
class Node;
class Ref;
}  // namespace engine

class EventsList;

class NodeExt
{
public:
    // A menu callback: called with the sender (the menu item).
    using Callback = std::function<void(engine::Ref* sender)>;

    // The extension of the node, or null: dynamic_cast<NodeExt*>, made once per node type that has none.
    static NodeExt* of(engine::Node* node);

    virtual engine::Node* as_node_pointer() = 0;
    // The callback that `description` names; empty when this extension does not know it.
    virtual Callback get_callback_by_description(const std::string& description);
    virtual ~NodeExt();
    virtual bool init();
    // Joins directory and file with "/" and loads that path.
    virtual void load(const std::string& directory, const std::string& file);
    virtual void load(const std::string& path);
    virtual void load(const pugi::xml_node& element);
    // After the description is applied; passes the call on to child extensions.
    virtual void onLoaded();
    // Properties of the extension's own, taken before the generic table; true when handled.
    virtual bool setProperty(int intproperty, const std::string& value);
    // For attribute names outside the property table (value not macro-expanded).
    virtual bool setProperty(const std::string& stringproperty, const std::string& value);
    // Child elements the loader does not know; the base reads "paramcollection". True when consumed.
    virtual bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element);
    // The loader sets the properties of one element between these calls: a node that rebuilds
    // something on each property change (a menu item's captions) may wait for the end.
    virtual void beginProperties() {}
    virtual void endProperties() {}

    engine::Node* getChildByPath(const std::string& path);
    engine::Node* getChildByPath(const std::vector<int>& tags);
    ParamCollection& getParamCollection() { return _params; }
    // Runs the event list of that name with this extension as context; false when there is none.
    bool runEvent(const std::string& name);
    // The stored action (not a copy), or null.
    engine::Action* getAction(const std::string& name);
    void loadActions(const pugi::xml_node& element);
    void loadEvents(const pugi::xml_node& element);
    void loadParams(const pugi::xml_node& element);

protected:
    NodeExt();
    std::map<std::string, IntrusivePtr<EventsList>> _events;
    std::map<std::string, IntrusivePtr<engine::Action>> _actions;
    ParamCollection _params;
};
