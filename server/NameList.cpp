/*
 * Loads a set of permitted names from a text file and tests names against it, replacing the set
 * only when the whole file was read without a malformed line.
 */
#include "server/NameList.h"

#include <fstream>

#include "server/FieldCheck.h"
#include "server/Log.h"

namespace duel
{
bool NameList::load(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        log("names file \"%s\" cannot be read", path.c_str());
        return false;
    }
    std::set<std::string, std::less<>> names;
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        // Counted before blank and comment lines are skipped, so the logged number matches the
        // file.
        ++number;
        // CRLF line ends leave a carriage return that would become part of the name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (!FieldCheck::isUnitName(line))
        {
            log("names file \"%s\" line %d: \"%s\" is not a unit name", path.c_str(), number, line.c_str());
            return false;
        }
        names.insert(line);
    }
    _names = std::move(names);
    return true;
}

bool NameList::admits(std::string_view name) const
{
    return FieldCheck::isUnitName(name) && (_names.empty() || _names.count(name) > 0);
}
}  // namespace duel
