#pragma once
// Ordered string parameters with a one-line text form: "a:1,b:x:y,c" holds a=1, b=x:y and c="".
// A comma inside a value is written as the byte 0x01.
#include <map>
#include <string>

class ParamCollection : public std::map<std::string, std::string>
{
public:
    ParamCollection() = default;
    explicit ParamCollection(const std::string& text);

    // Adds the pairs of the text (macro-expanded), replacing values of keys it names; never removes keys.
    void parse(const std::string& text);
    // The text form; parse() of it restores the collection.
    std::string string() const;
    // The stored value, or `defaultValue` when the key is absent (a copy: safe with temporaries).
    std::string get(const std::string& key, const std::string& defaultValue = "") const;
    // Stores the macro-expanded value; an existing key is overwritten only when `replace` is set.
    void set(const std::string& key, const std::string& value, bool replace = true);
    bool isExist(const std::string& key) const;
    // Writes every pair to the engine log between a begin and an end line.
    void tolog() const;
};
