/*
 * Reads typed values from the attributes of an XML file so that a malformed one costs a log line
 * and not the whole load. open gives the top element; getInt and getFloat then pass read the check
 * that fits their type, and read trims, checks and converts. getUnsignedList checks its pieces one
 * by one instead. Malformed values end in warn, which puts the file's name in front.
 */
#include "game/CatalogueReader.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "ml/Conversions.h"
#include "ml/Split.h"
#include "ml/loadxml/XmlDocument.h"

namespace
{

// strtod has to consume the whole text: "1.5" passes, while "1.5x" stops at the x and fails. Forms
// such as "1e3" pass as well.
bool isDecimal(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

std::string CatalogueReader::trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone has nothing to keep, and substr from npos would throw.
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool CatalogueReader::isWholeNumber(const std::string& text)
{
    std::string t = trimmed(text);
    // One leading sign is skipped. A lone "-" then has no digits left and fails, as empty text
    // does. Only the form is checked, not whether the value fits an int.
    size_t digits = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (digits == t.size())
        return false;
    return t.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool CatalogueReader::isNumber(const std::string& text)
{
    std::string t = trimmed(text);
    // "0.5..2" is checked as "0.5" and "2". A range with one side missing fails, because isDecimal
    // rejects empty text.
    size_t range = t.find("..");
    if (range == std::string::npos)
        return isDecimal(t);
    return isDecimal(t.substr(0, range)) && isDecimal(t.substr(range + 2));
}

pugi::xml_node CatalogueReader::open(pugi::xml_document& doc) const
{
    // The returned node is a handle into doc, so the caller must keep doc alive while using it.
    if (!xmlLoader::loadDocument(doc, _file))
        return pugi::xml_node();
    pugi::xml_node root = xmlLoader::rootElement(doc);
    if (!root)
        warn("document", "the file holds no element");
    return root;
}

// The type follows from the default value. The template can be defined here because it is private
// and its callers are the getters below.
template <class T>
T CatalogueReader::read(const pugi::xml_node& node, const char* attribute, T defaultValue,
                        const std::string& entry, bool (*valid)(const std::string&)) const
{
    // A missing attribute gives empty text in pugixml, so missing, empty and blank values all take
    // the silent path to the default.
    std::string text = trimmed(node.attribute(attribute).value());
    if (text.empty())
        return defaultValue;
    if (!valid(text))
    {
        warnMalformed(entry, attribute, text, toStr(defaultValue));
        return defaultValue;
    }
    return strTo<T>(text);
}

int CatalogueReader::getInt(const pugi::xml_node& node, const char* attribute, int defaultValue,
                            const std::string& entry) const
{
    return read(node, attribute, defaultValue, entry, isWholeNumber);
}

float CatalogueReader::getFloat(const pugi::xml_node& node, const char* attribute, float defaultValue,
                                const std::string& entry) const
{
    return read(node, attribute, defaultValue, entry, isNumber);
}

std::vector<unsigned> CatalogueReader::getUnsignedList(const pugi::xml_node& node, const char* attribute,
                                                       unsigned fallback, const std::string& entry) const
{
    std::vector<std::string> pieces;
    split(pieces, node.attribute(attribute).value(), ',');
    std::vector<unsigned> values;
    for (const std::string& piece : pieces)
    {
        // A bad piece is replaced and not dropped, so later values keep their positions: "3,x,5"
        // with a fallback of 1 gives 3, 1, 5.
        if (isWholeNumber(piece) && strTo<int>(piece) >= 0)
        {
            values.push_back(strTo<unsigned>(piece));
            continue;
        }
        warnMalformed(entry, attribute, piece, toStr(fallback));
        values.push_back(fallback);
    }
    return values;
}

void CatalogueReader::warn(const std::string& entry, const std::string& problem) const
{
    engine::log("%s: %s: %s", _file.c_str(), entry.c_str(), problem.c_str());
}

void CatalogueReader::warnMalformed(const std::string& entry, const char* attribute, const std::string& text,
                                    const std::string& fallback) const
{
    warn(entry, std::string(attribute) + " [" + text + "] is not a number; using " + fallback);
}
