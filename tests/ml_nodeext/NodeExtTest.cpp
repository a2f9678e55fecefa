/*
 * Sets up and clears the shared state that the node extension tests run on, and supplies their
 * helper nodes and events. SetUp books the test types in the factory, resets the services and
 * installs a platform that tests can read back; TearDown resets the director and the services
 * again, so that nothing is left for the next test. The audio backend and the running scene are
 * made on first use, so a test pays only for what it asks for.
 */
#include "tests/ml_nodeext/NodeExtTest.h"

#include <memory>

#include "engine/action/Action.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/ObjectFactory.h"
#include "ml/events/EventsList.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/xmlLoader.h"
#include "platform/DesktopPlatform.h"

namespace td::test
{

void ScriptNode::addAction(const std::string& name, engine::Action* action)
{
    // A second action under the same name replaces the first.
    _actions[name] = action;
}

void ScriptNode::addEvent(const std::string& list, const IntrusivePtr<EventBase>& event)
{
    // The lookup adds an empty entry for a new name, which is then filled with a list, so the
    // first event of a name creates its list and later ones are appended in order.
    IntrusivePtr<EventsList>& events = _events[list];
    if (!events)
        events = EventsList::create();
    events->push_back(event);
}

void ScriptNode::onLoaded()
{
    ++loadedCalls;
    NodeExt_::onLoaded();
}

bool ScriptNode::setProperty(const std::string& name, const std::string& value)
{
    // Keeps each call as text, such as x=5, in the order of arrival, and returns true for every
    // name.
    ownProperties.push_back(name + "=" + value);
    return true;
}

void CountEvent::setParam(const std::string& name, const std::string& value)
{
    if (name == "name")
        _name = value;
    else
        EventBase::setParam(name, value);
}

std::map<std::string, int>& CountEvent::counts()
{
    // One tally shared by all CountEvent objects. It lasts as long as the process, so SetUp has to
    // clear it before each test.
    static std::map<std::string, int> executions;
    return executions;
}

void NodeExtTest::SetUp()
{
    Factory& factory = Factory::shared();
    // The factory outlives a single test, so the types are booked once per process. The two are
    // booked together, which is why checking one key is enough.
    if (!factory.isBooked("testcount"))
    {
        factory.book<CountEvent>("testcount");
        factory.book<ScriptNode>("scriptnode");
    }
    CountEvent::counts().clear();
    EngineTest::SetUp();
    resetServices();
    _files.makeResourceRoot();
    auto desktop = std::make_unique<platform::DesktopPlatform>();
    // The raw pointer is taken before ownership moves to PlatformServices. It serves platform()
    // until TearDown installs another instance.
    _platform = desktop.get();
    platform::PlatformServices::install(std::move(desktop));
}

void NodeExtTest::TearDown()
{
    // Every xml_node handed out by xml() points into these documents and is invalid from here on.
    _documents.clear();
    engine::Director::resetInstance();
    resetServices();
    platform::PlatformServices::install(std::make_unique<platform::DesktopPlatform>());
    EngineTest::TearDown();
}

void NodeExtTest::resetServices()
{
    engine::RenderTexture::setRenderer(nullptr);
    Singlton<AudioEngine>::reset();
    Singlton<Config>::reset();
    Singlton<CustomShadersCache>::reset();
    Singlton<ImageManager>::reset();
    engine::AudioEngine::end();
    // The backend belonged to the audio engine that has just been ended. Clearing the pointer
    // makes the next audio() call install a new one instead of using the old.
    _audio = nullptr;
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

engine::RecordingAudioBackend& NodeExtTest::audio()
{
    // The engine owns the backend; this class only keeps a pointer for reading its journal.
    if (!_audio)
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        _audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
    }
    return *_audio;
}

engine::Scene* NodeExtTest::scene()
{
    engine::Director* director = engine::Director::getInstance();
    // The first call starts a scene and steps once so that it is running; later calls return
    // whatever scene is running then.
    if (!director->getRunningScene())
    {
        director->runWithScene(engine::Scene::create());
        step();
    }
    return director->getRunningScene();
}

pugi::xml_node NodeExtTest::xml(const std::string& text)
{
    // A deque does not move its elements when it grows at the end, so nodes from earlier documents
    // stay valid while more are parsed.
    pugi::xml_document& doc = _documents.emplace_back();
    // An ASSERT cannot be used here, because it returns without a value. A parse error is recorded
    // with the text, and the function goes on.
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc.document_element();
}

IntrusivePtr<engine::Node> NodeExtTest::build(const std::string& text)
{
    return xmlLoader::load_node(xml(text));
}

IntrusivePtr<ScriptNode> NodeExtTest::addContext(const std::string& name)
{
    IntrusivePtr<ScriptNode> node = ScriptNode::create();
    node->setName(name);
    scene()->addChild(node);
    return node;
}

engine::Node* NodeExtTest::addNode(engine::Node* parent, const std::string& name, int tag)
{
    engine::Node* node = engine::Node::create();
    node->setName(name);
    // The default of -1 means that no tag is given, so the node keeps its own.
    if (tag != -1)
        node->setTag(tag);
    parent->addChild(node);
    return node;
}

}  // namespace td::test
