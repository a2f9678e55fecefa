#pragma once
// A clean engine per test with a resource folder of its own, a recording audio backend, the desktop
// platform stand-in and a running scene; plus a scriptable node whose actions and lists tests set.
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "ml/IntrusivePtr.h"
#include "ml/NodeExt_.h"
#include "ml/events/EventBase.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Action;
class RecordingAudioBackend;
class Scene;
}  // namespace engine

namespace platform
{
class DesktopPlatform;
}

namespace td::test
{

// A node extension whose actions and event lists are set directly.
class ScriptNode : public NodeExt_
{
public:
    TD_DECLARE_CREATE(ScriptNode)

    void addAction(const std::string& name, engine::Action* action);
    void addEvent(const std::string& list, const IntrusivePtr<EventBase>& event);
    void onLoaded() override;
    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;

    int loadedCalls = 0;
    std::vector<std::string> ownProperties;
};

// An event that counts its executions under its "name" (factory key "testcount").
class CountEvent : public EventBase
{
public:
    TD_DECLARE_CREATE(CountEvent)
    void execute(NodeExt* context) override { ++counts()[_name]; }
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override { return {}; }
    // Executions by name since the test began.
    static std::map<std::string, int>& counts();

private:
    std::string _name;
};

// A new event of the kind with the parameters set in order.
template <class Event>
IntrusivePtr<EventBase> makeEvent(std::initializer_list<std::pair<const char*, const char*>> params)
{
    IntrusivePtr<EventBase> result = Event::create();
    for (const auto& [name, value] : params)
        result->setParam(name, value);
    return result;
}

class NodeExtTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the test's resource folder.
    void write(const std::string& relative, const std::string& content = "x") const
    {
        _files.write(relative, content);
    }
    // A small opaque PNG under the test's resource folder.
    void writePng(const std::string& relative) const { _files.writePng(relative, 8, 8); }
    engine::RecordingAudioBackend& audio();
    platform::DesktopPlatform& platform() { return *_platform; }
    // The scene on screen; nodes added to it run.
    engine::Scene* scene();
    // The root element of the text; the document lives until the test ends.
    pugi::xml_node xml(const std::string& text);
    // A description applied to a new node extension of the factory type (the root element's "type").
    IntrusivePtr<engine::Node> build(const std::string& text);
    // A named script node in the running scene: the context of the events under test.
    IntrusivePtr<ScriptNode> addContext(const std::string& name = "ctx");
    // A named plain node added to parent (with a tag when given).
    static engine::Node* addNode(engine::Node* parent, const std::string& name, int tag = -1);

private:
    void resetServices();

    ScratchResources _files{"ml_nodeext"};
    engine::RecordingAudioBackend* _audio = nullptr;
    platform::DesktopPlatform* _platform = nullptr;
    std::deque<pugi::xml_document> _documents;
};

}  // namespace td::test
