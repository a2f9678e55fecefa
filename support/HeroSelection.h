#pragma once
// The text form of the selected heroes ("hero_current": hero indices joined by commas) and the squad
// size limits applied when it is read.
#include <string>
#include <vector>

class HeroSelection
{
public:
    // heroesCount <= 0: the number of heroes is unknown and any index is taken.
    HeroSelection(int heroesCount, int minCount, int maxCount)
        : _heroesCount(heroesCount), _minCount(minCount), _maxCount(maxCount)
    {
    }

    // The stored indices in order, each hero once; entries that are no hero index are dropped (logged).
    // A short list is completed with the smallest indices not yet chosen, a long one cut at the end.
    std::vector<unsigned> read(const std::string& text) const;
    // The indices joined by commas, each only at its first place.
    static std::string text(const std::vector<unsigned>& heroes);

private:
    bool isHero(unsigned index) const
    {
        return _heroesCount <= 0 || index < static_cast<unsigned>(_heroesCount);
    }
    void pad(std::vector<unsigned>& heroes) const;

    int _heroesCount;
    int _minCount;
    int _maxCount;
};
