/*
 * Converts between the comma-separated hero text of the player record and a list of distinct hero
 * indexes. read() drops tokens that are no hero and repeats, fills the list up to _minCount, then
 * cuts it to _maxCount. The order of first appearance is kept both ways.
 */
#include "support/HeroSelection.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "ml/Split.h"

namespace
{

bool contains(const std::vector<unsigned>& heroes, unsigned index)
{
    return std::find(heroes.begin(), heroes.end(), index) != heroes.end();
}

// A decimal index, blanks around it allowed.
bool parseIndex(const std::string& token, unsigned& index)
{
    size_t first = token.find_first_not_of(' ');
    size_t last = token.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    std::string digits = token.substr(first, last - first + 1);
    // Nine digits reach at most 999999999, which fits a 32-bit unsigned, so the conversion cannot
    // overflow. Signs are refused along with letters.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    index = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
    return true;
}

}  // namespace

std::vector<unsigned> HeroSelection::read(const std::string& text) const
{
    std::vector<std::string> tokens;
    split(tokens, text, ',');
    std::vector<unsigned> heroes;
    for (const std::string& token : tokens)
    {
        unsigned index = 0;
        if (!parseIndex(token, index) || !isHero(index))
        {
            engine::log("UserData: hero_current [%s]: [%s] is not a hero index; ignored", text.c_str(),
                        token.c_str());
            continue;
        }
        if (!contains(heroes, index))
            heroes.push_back(index);
    }
    pad(heroes);
    // Cutting comes after padding, so the maximum wins if the two limits conflict. A negative
    // _maxCount means no limit.
    if (_maxCount >= 0 && heroes.size() > static_cast<size_t>(_maxCount))
        heroes.resize(static_cast<size_t>(_maxCount));
    return heroes;
}

void HeroSelection::pad(std::vector<unsigned>& heroes) const
{
    // Tries indexes from 0 up and ends at the first one isHero() refuses, so the list can stay
    // shorter than _minCount. With a minimum of 3, {1} becomes {1, 0, 2} if heroes 0 to 2 exist.
    for (unsigned candidate = 0; static_cast<int>(heroes.size()) < _minCount && isHero(candidate);
         ++candidate)
    {
        if (!contains(heroes, candidate))
            heroes.push_back(candidate);
    }
}

// Repeats are written once: {2, 0, 2} gives "2,0", and an empty list gives an empty text.
std::string HeroSelection::text(const std::vector<unsigned>& heroes)
{
    std::vector<unsigned> written;
    std::string out;
    for (unsigned index : heroes)
    {
        if (contains(written, index))
            continue;
        out += (written.empty() ? "" : ",") + std::to_string(index);
        written.push_back(index);
    }
    return out;
}
