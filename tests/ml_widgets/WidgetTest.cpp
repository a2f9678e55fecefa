/*
 * Builds the world a widget test runs in and takes it apart again. SetUp resets the shared
 * services first, then writes the resource files, sets the sound macro and the device language,
 * installs a recording audio backend and starts a scene. TearDown drops the parsed XML and runs
 * the same reset. Two journals tell a test what happened: journal() is filled by event objects and
 * callbacks, while plays() counts lines in the audio backend's own list.
 */
#include "tests/ml_widgets/WidgetTest.h"

#include <map>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/label/FontCache.h"
#include "engine/node/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/ImageManager.h"
#include "ml/KeyboardListener.h"
#include "ml/Language.h"
#include "ml/ObjectFactory.h"
#include "ml/loadxml/Macros.h"

namespace td::test
{
namespace
{

// 'A' and 'B' on one 64 x 64 page, each 11 units wide; a space of 5.
const char* const kTinyFont = R"(info face="Tiny Test" size=16 bold=0 padding=0,0,0,0
common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="tiny.png"
chars count=3
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
char id=65 x=0 y=0 width=11 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=11 y=0 width=11 height=12 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15
)";

// One 10 x 6 frame "knob.png" on a 16 x 8 page.
const char* const kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
    "<key>knob.png</key><dict><key>frame</key><string>{{2,1},{10,6}}</string><key>offset</key>"
    "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{10,6}</string>"
    "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";

// Keys come out in the sorted order of the map. Texts are pasted in without escaping, so a key or
// value must not contain characters such as < or &, which would break the XML.
std::string plist(const std::map<std::string, std::string>& texts)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : texts)
        text += "<key>" + key + "</key><string>" + value + "</string>";
    return text + "</dict></plist>";
}

}  // namespace

// The context node is ignored, so the event needs no node to run. With the name "a" it leaves the
// line "event:a".
void JournalEvent::execute(NodeExt*)
{
    WidgetTest::journal().push_back("event:" + _name);
}

// The name is kept here and other parameters go to the base class. It cannot be read back, because
// getParam returns an empty string.
void JournalEvent::setParam(const std::string& name, const std::string& value)
{
    if (name == "name")
        _name = value;
    else
        EventBase::setParam(name, value);
}

// The list is static because events write to it without having a fixture at hand. It lives as long
// as the process, so SetUp has to clear it between tests.
std::vector<std::string>& WidgetTest::journal()
{
    static std::vector<std::string> lines;
    return lines;
}

void WidgetTest::SetUp()
{
    // resetServices does not touch the factory, so a key booked by an earlier test in the same
    // process is still there. The check keeps it to one booking.
    if (!Factory::shared().isBooked("testjournal"))
        Factory::shared().book<JournalEvent>("testjournal");
    journal().clear();
    EngineTest::SetUp();
    // Has to come before the macro, the language source and the backend are set below, because it
    // clears all three.
    resetServices();
    _files.makeResourceRoot();

    writePng("images/button.png", 100, 40);
    writePng("images/pressed.png", 100, 40);
    writePng("images/off.png", 100, 40);
    writePng("images/wide.png", 200, 60);
    writePng("fonts/tiny.png", 64, 64);
    write(kFont, kTinyFont);
    writePng("images/sheet.png", 16, 8);
    write("images/sheet.plist", kSheet);
    write(kSound, "click");
    writeLanguages();
    xmlLoader::macros::set("sound_button", kSound);
    Language::setDeviceLanguageSource([] { return DeviceLanguage::English; });

    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The engine
    // owns the backend from then on, and _audio merely watches it.
    _audio = backend.get();
    engine::AudioEngine::setBackend(std::move(backend));

    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    step();
}

// Undoes SetUp from the inside out: parsed documents, the director, the services, and the base
// class last. Nodes returned by xml() are invalid after the first step.
void WidgetTest::TearDown()
{
    _documents.clear();
    engine::Director::resetInstance();
    resetServices();
    EngineTest::TearDown();
}

// Runs at both ends of a test, so leftovers from elsewhere are dropped before the start as well.
// Between this call and the new backend in SetUp, _audio is null and audio() and plays() must not
// be used.
void WidgetTest::resetServices()
{
    Singlton<Language>::reset();
    Singlton<ImageManager>::reset();
    Singlton<AudioEngine>::reset();
    Singlton<KeyboardListener>::reset();
    Language::setDeviceLanguageSource({});
    engine::AudioEngine::end();
    _audio = nullptr;
    engine::FontCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

// The long texts repeat a letter the tiny font has, so their width is the number of letters times
// 11: ten letters already take 110 units, more than the 100 of button.png. The "zh" file has no
// "long" key.
void WidgetTest::writeLanguages() const
{
    write("lang/lang.xml", R"(<lang><languages default="en" forced="">
        <language en="lang/en.plist"/>
        <language ru="lang/ru.plist"/>
        <language zh="lang/zh.plist" onlysystemfont="yes" systemfont="Droid Sans"/>
        </languages></lang>)");
    write("lang/en.plist", plist({{"play", "Play"}, {"long", "AAAAAAAAAAAAAAAAAAAA"}}));
    write("lang/ru.plist", plist({{"play", "Igrat"}, {"long", "BBBBBBBBBBBBBBBBBBBB"}}));
    write("lang/zh.plist", plist({{"play", "Wan"}}));
}

size_t WidgetTest::plays() const
{
    size_t count = 0;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The space after "play" keeps longer words that begin the same way out of the count.
    for (const std::string& line : _audio->journal())
        if (line.rfind("play ", 0) == 0)
            ++count;
    return count;
}

pugi::xml_node WidgetTest::xml(const std::string& text)
{
    // A deque leaves its elements in place when it grows at the end. Nodes are mere handles into
    // their document, so those from earlier calls stay valid when another text is parsed.
    pugi::xml_document& doc = _documents.emplace_back();
    // A parse error fails the test but does not stop it, so the node returned below may be empty.
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc.document_element();
}

}  // namespace td::test
