#pragma once
// The game's read-only key/value configuration: "ini/config.xml" completed with defaults.
// Values are text and are converted on every read, so a boolean key holds "yes"/"no".
#include <string>

#include "engine/base/Types.h"
#include "ml/ParamCollection.h"
#include "ml/Singlton.h"

class Config : public Singlton<Config>, public ParamCollection
{
public:
    // Loads "ini/config.xml": the root's children, then root/platforms/android over them.
    void onCreate() override;

    // The value, or the empty string when the key is absent.
    std::string get(const std::string& key) const;
    // The value converted with strTo<T>; an absent key reads as false, 0, a zero size or "".
    template <class T>
    T get(const std::string& key) const;
    // Stores the value only if the key is absent: a value from the file always wins.
    void setDefaultValue(const std::string& key, const std::string& value);

    // Reads a config document's text (public for tests); a malformed document yields no keys.
    void loadFromText(const std::string& xml, const std::string& pathForLog);
};
