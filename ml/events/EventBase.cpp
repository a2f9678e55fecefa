/*
 * Builds events by factory key and holds what the kinds share: storing the target parameters,
 * finding the target node and logging when it is missing. setParam only records text and tags;
 * getTarget resolves them again on each call, so a target is looked up in the tree as it stands
 * when the event runs.
 */
#include "ml/events/EventBase.h"

#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "ml/Conversions.h"
#include "ml/NodeExt.h"
#include "ml/NodeHelpers.h"
#include "ml/ObjectFactory.h"
#include "ml/Split.h"

IntrusivePtr<EventBase> EventBase::create(const std::string& type)
{
    return Factory::shared().build<EventBase>(type);
}

EventBase::~EventBase() = default;

void EventBase::setParam(const std::string& name, const std::string& value)
{
    if (name == "targettags")
    {
        std::vector<std::string> pieces;
        split(pieces, value, ',');
        // Pieces are appended to the tags already there, so "1,2" followed by a second "3" gives
        // the path 1, 2, 3.
        for (const std::string& piece : pieces)
            _targetTags.push_back(strTo<int>(piece));
    }
    else if (name == "target")
        _targetPath = value;
    else
        reportUnknownParam(name);
}

void EventBase::loadXmlEntity(const std::string& tag, const pugi::xml_node& element) {}

engine::Node* EventBase::getTarget(NodeExt* context)
{
    engine::Node* node = context ? context->as_node_pointer() : nullptr;
    if (!node)
        return nullptr;
    // Tags win when both forms are set, and a failed tag lookup does not fall back to _targetPath.
    if (!_targetTags.empty())
        return getNodeByTagsPath(node, _targetTags);
    if (!_targetPath.empty())
        return getNodeByPath(node, _targetPath);
    return node;
}

// Platforms with a message box show it there; the log is the desktop's message box.
void EventBase::reportUnknownParam(const std::string& name)
{
    engine::log("EventBase: unknown param :%s", name.c_str());
}

// A tag path is shown as its tags joined with ",".
void EventBase::logMissingTarget(const char* kind, NodeExt* context) const
{
    std::string path = _targetPath;
    if (!_targetTags.empty())
    {
        // Mirrors the choice in getTarget: with tags present the node path was not used, so it is
        // dropped from the log line. Tags 3 and 7 come out as "3,7".
        path.clear();
        for (int tag : _targetTags)
            path += (path.empty() ? "" : ",") + toStr(tag);
    }
    engine::log("%s::execute: cannot find target. context: [%s], path: [%s]", kind,
                contextName(context).c_str(), path.c_str());
}

std::string EventBase::contextName(NodeExt* context)
{
    engine::Node* node = context ? context->as_node_pointer() : nullptr;
    return node ? node->getName() : std::string();
}
