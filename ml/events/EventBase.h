#pragma once
// One step of a named event list: run or stop an action, run another list, set a property, play a
// sound, create a node. Built by the object factory from the element name of an "events" entry; its
// attributes arrive through setParam. The target is found from the node extension that runs the list.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "ml/IntrusivePtr.h"

namespace engine
{
class Node;
}

class NodeExt;

class EventBase : public engine::Ref
{
public:
    // The factory's event for that key; empty when the key is unknown or names no event kind.
    static IntrusivePtr<EventBase> create(const std::string& type);

    ~EventBase() override;
    // `context` is the extension whose list runs.
    virtual void execute(NodeExt* context) = 0;
    // "targettags" (comma-separated ints, appended) and "target" (a node path); any other name is
    // reported and ignored.
    virtual void setParam(const std::string& name, const std::string& value);
    virtual std::string getParam(const std::string& name) = 0;
    // Child elements of the event's description; the base ignores them.
    virtual void loadXmlEntity(const std::string& tag, const pugi::xml_node& element);
    // By the tag path if any, else by the path, else the context's node; null when a path leads nowhere.
    virtual engine::Node* getTarget(NodeExt* context);
    virtual const std::vector<int>& getTagsToTarget() const { return _targetTags; }
    virtual void setTagsToTarget(const std::vector<int>& tags) { _targetTags = tags; }
    virtual const std::string& getPathToTarget() const { return _targetPath; }
    virtual void setPathToTarget(const std::string& path) { _targetPath = path; }

    bool init() { return true; }

protected:
    EventBase() = default;
    // The report of a parameter name the kind does not take.
    static void reportUnknownParam(const std::string& name);
    // The log line of an event whose target cannot be found; `kind` is the class name.
    void logMissingTarget(const char* kind, NodeExt* context) const;
    static std::string contextName(NodeExt* context);

private:
    std::vector<int> _targetTags;
    std::string _targetPath;
};
