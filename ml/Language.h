#pragma once
// The localised texts and the choice of language, read from "lang/lang.xml" when first used. The
// language is chosen then ("forced", else the device language, else "default") and kept for the run.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ml/Singlton.h"

// The languages a device may report.
enum class DeviceLanguage
{
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Dutch,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Norwegian,
    Polish,
    Turkish,
    Ukrainian,
    Other,
};

class Language : public Singlton<Language>
{
public:
    struct Pack
    {
        std::map<std::string, std::string> texts;
        std::string systemFont;
        bool onlySystemFont = false;
    };
    using DeviceLanguageSource = std::function<DeviceLanguage()>;

    // Loads "lang/lang.xml" and its text files, then sets the chosen language.
    void onCreate() override;

    // The text of an id of the current pack; otherwise every "#id#" inside the text is replaced by its
    // localisation (the marks disappear, unknown ids stay as written).
    std::string string(const std::string& text) const;
    // Switches to the pack of that id, else to "en"; without either, texts stay as written.
    void set(const std::string& id);
    const std::string& current() const { return _currentId; }
    bool useOnlySystemFont() const;
    // The current pack's system font name.
    std::string getUsingSystemFontDefault() const;

    // Where the device language comes from (an empty source restores the desktop default, which reads
    // the locale environment). Takes effect at the next creation.
    static void setDeviceLanguageSource(DeviceLanguageSource source);
    static DeviceLanguage deviceLanguage();
    // "ru_RU.UTF-8" → Russian; an empty, "C" or "POSIX" locale → Other.
    static DeviceLanguage deviceLanguageFromLocale(const std::string& locale);
    // The pack id a device language maps to, empty when it has none.
    static std::string idForDeviceLanguage(DeviceLanguage language);

private:
    void load();
    bool loadLanguages(const std::string& path);
    std::string chooseLanguage() const;

    std::map<std::string, std::shared_ptr<Pack>> _packs;
    std::shared_ptr<Pack> _currentPack;
    std::string _currentId;
    std::string _default;
    std::string _forced;
};
