#pragma once
// Values of a catalogue file's attributes, converted with the shared text forms. A value that is
// present but malformed is logged with the file, the entry and the attribute, and the fallback is
// used in its place; a missing or empty attribute silently reads as the default.
#include <string>
#include <vector>

#include <pugixml.hpp>

class CatalogueReader
{
public:
    explicit CatalogueReader(std::string file) : _file(std::move(file)) {}
    const std::string& file() const { return _file; }
    // Reads the file into doc and returns its top element; a null node (logged) when it cannot be read.
    pugi::xml_node open(pugi::xml_document& doc) const;

    int getInt(const pugi::xml_node& node, const char* attribute, int defaultValue,
               const std::string& entry) const;
    float getFloat(const pugi::xml_node& node, const char* attribute, float defaultValue,
                   const std::string& entry) const;
    // Comma-separated whole numbers not below 0; a piece that is not one becomes `fallback`.
    std::vector<unsigned> getUnsignedList(const pugi::xml_node& node, const char* attribute,
                                          unsigned fallback, const std::string& entry) const;

    // Writes "<file>: <entry>: <problem>" to the engine log.
    void warn(const std::string& entry, const std::string& problem) const;

    // The text without leading and trailing blanks.
    static std::string trimmed(const std::string& text);
    static bool isWholeNumber(const std::string& text);
    // A decimal number, or a random range of two of them joined by "..".
    static bool isNumber(const std::string& text);

private:
    // The attribute converted with strTo<T> when `valid` accepts it; otherwise as described above.
    template <class T>
    T read(const pugi::xml_node& node, const char* attribute, T defaultValue, const std::string& entry,
           bool (*valid)(const std::string&)) const;
    void warnMalformed(const std::string& entry, const char* attribute, const std::string& text,
                       const std::string& fallback) const;

    std::string _file;
};
