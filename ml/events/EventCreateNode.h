#pragma once
// Adds a node to the target at the context node's position plus an offset, drawn in front of nodes
// that stand higher. The node is the one described by the "node" child element (built once, so it is
// placed again only after something removed it), else a new one from the "path" element's file.
#include <string>

#include "engine/base/Types.h"
#include "ml/events/EventBase.h"

class EventCreateNode : public EventBase
{
public:
    TD_DECLARE_CREATE(EventCreateNode)
    EventCreateNode() = default;

    void execute(NodeExt* context) override;
    // "additionalzorder", "posinfo_offset" and "posinfo_method"; others go to the base.
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override { return {}; }
    // "node": a node description; "path": its "file" attribute names a description file.
    void loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;

private:
    IntrusivePtr<engine::Node> nodeToPlace() const;

    IntrusivePtr<engine::Node> _node;
    std::string _path;
    int _additionalZOrder = 0;
    engine::Point _offset;
    // The only placing method is 0: relative to the context node's position.
    std::string _method;
};
