#pragma once
// A clean engine and fresh framework services per test, with a resource folder of the test's own holding
// button images, a tiny bitmap font, a sprite sheet, a click sound and three languages ("en" and "ru"
// with bitmap fonts, "zh" with system fonts only); a recording audio backend and a running scene.
#include <deque>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/event/InputInjector.h"
#include "engine/node/Scene.h"
#include "ml/IntrusivePtr.h"
#include "ml/events/EventBase.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class RecordingAudioBackend;
}

namespace td::test
{

// An event that writes "event:" + its "name" into the widget journal (factory key "testjournal").
class JournalEvent : public EventBase
{
public:
    TD_DECLARE_CREATE(JournalEvent)
    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override { return {}; }

private:
    std::string _name;
};

class WidgetTest : public EngineTest
{
public:
    // What callbacks, observers and journal events wrote, in order.
    static std::vector<std::string>& journal();

protected:
    // Sizes of the images written for every test.
    static constexpr float kButtonWidth = 100.f;
    static constexpr float kButtonHeight = 40.f;
    // Each letter of the tiny font advances this far; its lines are this high.
    static constexpr float kLetterAdvance = 11.f;
    static constexpr float kLineHeight = 16.f;
    static constexpr const char* kFont = "fonts/tiny.fnt";
    static constexpr const char* kSound = "audio/click.wav";
    static constexpr const char* kTrueTypeFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override;
    void TearDown() override;

    void write(const std::string& relative, const std::string& content) const
    {
        _files.write(relative, content);
    }
    // A w x h opaque white PNG.
    void writePng(const std::string& relative, int w, int h) const { _files.writePng(relative, w, h); }
    engine::RecordingAudioBackend& audio() { return *_audio; }
    // The "play" lines of the audio journal.
    size_t plays() const;
    // The scene on screen.
    engine::Scene* scene() const { return _scene; }
    engine::InputInjector& input() { return engine::InputInjector::current(); }
    // The root element of the text; the document lives until the test ends.
    pugi::xml_node xml(const std::string& text);

private:
    void resetServices();
    void writeLanguages() const;

    ScratchResources _files{"ml_widgets"};
    engine::RecordingAudioBackend* _audio = nullptr;
    engine::Scene* _scene = nullptr;
    std::deque<pugi::xml_document> _documents;
};

}  // namespace td::test
