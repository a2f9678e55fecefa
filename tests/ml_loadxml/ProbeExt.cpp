/*
 * Records what the loader does to a node, such as its position and the directory depth when
 * loading ends, and logs callback runs in one list shared by all probes.
 */
#include "tests/ml_loadxml/ProbeExt.h"

#include <algorithm>

#include "ml/loadxml/DirectoryStack.h"

namespace td::test
{

NodeExt::Callback ProbeExt::get_callback_by_description(const std::string& description)
{
    if (std::find(answers.begin(), answers.end(), description) == answers.end())
        return nullptr;
    // Copied into the callback, which therefore does not depend on the probe's lifetime.
    std::string entry = getName() + ":" + description;
    return [entry](engine::Ref*) { calls().push_back(entry); };
}

void ProbeExt::onLoaded()
{
    ++loadedCalls;
    positionAtLoad = getPosition();
    depthAtLoad = xmlLoader::directoryDepth();
    NodeExt::onLoaded();
}

bool ProbeExt::setProperty(const std::string& name, const std::string& value)
{
    if (name != "custom")
        return false;
    custom = value;
    return true;
}

std::vector<std::string>& ProbeExt::calls()
{
    static std::vector<std::string> entries;
    return entries;
}

}  // namespace td::test
