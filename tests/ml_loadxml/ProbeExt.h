#pragma once
// A node extension that records what the loader does to it: onLoaded calls, callbacks it answers and
// properties it takes by name.
#include <map>
#include <string>
#include <vector>

#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

namespace td::test
{

class ProbeExt : public engine::Node, public NodeExt
{
public:
    TD_DECLARE_CREATE(ProbeExt)
    ProbeExt() = default;

    bool init() override { return engine::Node::init() && NodeExt::init(); }
    engine::Node* as_node_pointer() override { return this; }
    // A callback for each description in `answers`; calling it appends "<node name>:<description>" to
    // the log of all probes.
    Callback get_callback_by_description(const std::string& description) override;
    void onLoaded() override;
    // Takes the name "custom" only.
    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;

    std::vector<std::string> answers;
    std::string custom;
    int loadedCalls = 0;
    // The node's position when onLoaded ran last.
    engine::Vec2 positionAtLoad;
    // The number of directory entries whenever onLoaded ran.
    size_t depthAtLoad = 0;

    static std::vector<std::string>& calls();
};

}  // namespace td::test
