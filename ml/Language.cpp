/*
 * Reads the language packs once, picks one id and answers text lookups from that pack. Creation
 * runs load(), which fills _packs, _default and _forced from the XML and then hands the result of
 * chooseLanguage() to set(). From then on string() and the font getters read _currentPack, which
 * may be null when neither the wanted pack nor the fallback exists. The device language comes from
 * a replaceable source function, or from the locale environment when none is set.
 */
#include "ml/Language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "ml/Conversions.h"
#include "ml/loadxml/XmlDocument.h"

namespace
{

const char* const kLanguagesPath = "lang/lang.xml";
const char* const kFallbackId = "en";

// The source lives in a function-local static, so it exists from the first call on and can be set
// before the Language object is created.
Language::DeviceLanguageSource& deviceLanguageSource()
{
    static Language::DeviceLanguageSource source;
    return source;
}

// The locale the desktop reports, in the order the C library consults the environment.
std::string environmentLocale()
{
    // A variable that is set but empty counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8" the
    // answer is "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

std::string fullPathForLog(const std::string& name)
{
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    return path.empty() ? files->getDefaultResourceRootPath() + name : path;
}

// pugixml answers a missing attribute with an empty string, so a pack without "systemfont" gets an
// empty font name.
std::shared_ptr<Language::Pack> loadPack(const pugi::xml_node& element, const std::string& file)
{
    auto pack = std::make_shared<Language::Pack>();
    pack->onlySystemFont = strTo<bool>(element.attribute("onlysystemfont").as_string());
    pack->systemFont = element.attribute("systemfont").as_string();
    for (const auto& [id, value] : engine::FileUtils::getInstance()->getValueMapFromFile(file))
        pack->texts[id] = value.asString();
    return pack;
}

}  // namespace

void Language::onCreate()
{
    load();
}

void Language::load()
{
    // A failed load is not fatal: set() still runs, finds no packs and leaves "en" as the current
    // id with a null pack.
    if (!loadLanguages(kLanguagesPath))
        engine::log("WARNING!!! Language wasnt loaded. Cannot open laguages path [%s]",
                    fullPathForLog(kLanguagesPath).c_str());
    set(chooseLanguage());
}

bool Language::loadLanguages(const std::string& path)
{
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, path))
        return false;
    // pugixml gives a null node for a missing element. Without <languages> both attributes read as
    // empty, the loop has nothing to visit and the function still returns true.
    pugi::xml_node languages = xmlLoader::rootElement(doc).child("languages");
    _default = languages.attribute("default").as_string();
    _forced = languages.attribute("forced").as_string();
    for (pugi::xml_node element : languages.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        // The first attribute is the declaration: its name is the pack id and its value the text
        // file, as in en="lang/en.xml". It must therefore stand before "systemfont" and
        // "onlysystemfont".
        pugi::xml_attribute declaration = element.first_attribute();
        if (!declaration)
        {
            engine::log("Language: [%s] declares a language <%s> without an id; skipped", path.c_str(),
                        element.name());
            continue;
        }
        // A repeated id replaces the pack declared earlier.
        _packs[declaration.name()] = loadPack(element, declaration.value());
    }
    return true;
}

std::string Language::chooseLanguage() const
{
    if (!_forced.empty())
        return _forced;
    // _default serves device languages that map to no id, such as French. A mapped id without a
    // pack does not come back here; set() sends it to "en".
    std::string id = idForDeviceLanguage(deviceLanguage());
    return id.empty() ? _default : id;
}

void Language::set(const std::string& id)
{
    _currentId = id;
    if (auto pack = _packs.find(id); pack != _packs.end())
    {
        _currentPack = pack->second;
        return;
    }
    _currentId = kFallbackId;
    // Dropping the old pack first keeps a failed switch from leaving texts in the previous
    // language.
    _currentPack.reset();
    if (auto pack = _packs.find(kFallbackId); pack != _packs.end())
    {
        engine::log("Language: no language pack [%s]; using [%s]", id.c_str(), kFallbackId);
        _currentPack = pack->second;
        return;
    }
    engine::log("Language: no language pack [%s] and no [%s]; texts are shown as written", id.c_str(),
                kFallbackId);
}

std::string Language::string(const std::string& text) const
{
    if (_currentPack)
        if (auto found = _currentPack->texts.find(text); found != _currentPack->texts.end())
            return found->second;
    // In "Hi #name#!" the marks are at 3 and 8: "Hi " is copied, "name" is looked up, and the
    // search resumes at 9, where "!" is left for the final append. The part between two marks
    // holds no '#', so the recursive call goes no deeper, and marks inside a translation are not
    // expanded.
    std::string result;
    size_t position = 0;
    while (position < text.size())
    {
        size_t open = text.find('#', position);
        size_t close = open == std::string::npos ? open : text.find('#', open + 1);
        // A '#' without a partner ends the search and is copied with the rest of the text.
        if (close == std::string::npos)
            break;
        result.append(text, position, open - position);
        result += string(text.substr(open + 1, close - open - 1));
        position = close + 1;
    }
    result.append(text, std::min(position, text.size()));
    return result;
}

bool Language::useOnlySystemFont() const
{
    return _currentPack && _currentPack->onlySystemFont;
}

std::string Language::getUsingSystemFontDefault() const
{
    return _currentPack ? _currentPack->systemFont : std::string();
}

void Language::setDeviceLanguageSource(DeviceLanguageSource source)
{
    deviceLanguageSource() = std::move(source);
}

DeviceLanguage Language::deviceLanguage()
{
    if (const DeviceLanguageSource& source = deviceLanguageSource())
        return source();
    return deviceLanguageFromLocale(environmentLocale());
}

DeviceLanguage Language::deviceLanguageFromLocale(const std::string& locale)
{
    static const std::pair<const char*, DeviceLanguage> kCodes[] = {
        {"en", DeviceLanguage::English},   {"zh", DeviceLanguage::Chinese},
        {"fr", DeviceLanguage::French},    {"it", DeviceLanguage::Italian},
        {"de", DeviceLanguage::German},    {"es", DeviceLanguage::Spanish},
        {"nl", DeviceLanguage::Dutch},     {"ru", DeviceLanguage::Russian},
        {"ko", DeviceLanguage::Korean},    {"ja", DeviceLanguage::Japanese},
        {"hu", DeviceLanguage::Hungarian}, {"pt", DeviceLanguage::Portuguese},
        {"ar", DeviceLanguage::Arabic},    {"nb", DeviceLanguage::Norwegian},
        {"nn", DeviceLanguage::Norwegian}, {"no", DeviceLanguage::Norwegian},
        {"pl", DeviceLanguage::Polish},    {"tr", DeviceLanguage::Turkish},
        {"uk", DeviceLanguage::Ukrainian},
    };
    // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt" and "C.UTF-8" gives "C".
    // Without a separator the whole string is the code.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [name, language] : kCodes)
        if (code == name)
            return language;
    return DeviceLanguage::Other;
}

std::string Language::idForDeviceLanguage(DeviceLanguage language)
{
    switch (language)
    {
        case DeviceLanguage::English:
            return "en";
        case DeviceLanguage::Chinese:
            return "zh";
        case DeviceLanguage::German:
            return "de";
        case DeviceLanguage::Russian:
            return "ru";
        case DeviceLanguage::Korean:
            return "kr";
        case DeviceLanguage::Japanese:
            return "ja";
        case DeviceLanguage::Arabic:
            return "ar";
        case DeviceLanguage::Polish:
            return "pl";
        // Languages without an id of their own yield an empty string, which makes chooseLanguage()
        // take _default.
        default:
            return {};
    }
}
