/*
 * Turns a waves element into a WaveList, filling gaps in the data from defaults on two levels, the
 * list's and the wave's. readWaves reads the values of the whole list, then hands each wave
 * element it keeps to a WaveReader of its own, whose read fills one WaveInfo. The creeps come
 * either from equal copies of the wave's default creep or from its child elements, and both ways
 * end in push, which checks the values before they enter the parallel lists. Bad data leads to a
 * logged warning and a fallback, so a faulty wave drops out while the others still load.
 */
#include "game/WavesReader.h"

#include "game/CatalogueReader.h"
#include "game/unit/UnitLayer.h"
#include "ml/Conversions.h"

namespace
{

// What a wave gives its creeps that do not say otherwise.
struct CreepDefaults
{
    std::string name;
    float healthRate = 0;
    int score = 0;
    float delay = 0;
    RouteSubType subType = RouteSubType::random;
    int routeIndex = 0;
};

// Reads a single wave element. It keeps only a reference to the CatalogueReader, so it must not
// outlive it; readWaves uses it as a temporary for one call of read.
class WaveReader
{
public:
    WaveReader(const CatalogueReader& reader, const pugi::xml_node& element, const std::string& entry)
        : _reader(reader), _element(element), _entry(entry)
    {
    }

    // The wave, or one without creeps (logged) when nothing of it can be spawned.
    WaveInfo read(float defaultPredelay)
    {
        WaveInfo wave;
        wave.layer = strToUnitLayer(_element.attribute("routetype").value());
        wave.predelay = _reader.getFloat(_element, "delayonewave", 0, _entry);
        // A written 0 counts as not given, so a wave cannot ask for no pause when the list has a
        // default one.
        if (wave.predelay == 0)
            wave.predelay = defaultPredelay;
        // Must come before the branch below, since both readCopies and readEntries draw on
        // _defaults.
        _defaults = readCreep(_element, "default");
        int count = _reader.getInt(_element, "count", 0, _entry);
        // A positive count wins: the wave's child elements are then not read at all.
        if (count > 0)
            readCopies(wave, count);
        else
            readEntries(wave);
        if (!wave.valid())
            _reader.warn(_entry, "the wave has no creeps; it is left out");
        return wave;
    }

private:
    // The attributes of one creep, each name after the prefix ("default" for the wave's own).
    CreepDefaults readCreep(const pugi::xml_node& node, const std::string& prefix) const
    {
        // With the prefix "default", the key "score" asks for "defaultscore"; with an empty prefix
        // it asks for "score". The string is a temporary that lives until the end of the full
        // expression, so its c_str() may be passed on but not stored.
        auto name = [&prefix](const char* key) { return prefix + key; };
        CreepDefaults creep;
        creep.name = node.attribute(name("name").c_str()).value();
        creep.healthRate = _reader.getFloat(node, name("healthrate").c_str(), 0, _entry);
        creep.score = _reader.getInt(node, name("score").c_str(), 0, _entry);
        creep.delay = _reader.getFloat(node, name("delay").c_str(), 0, _entry);
        creep.subType = strToRouteSubType(node.attribute(name("routesubtype").c_str()).value());
        creep.routeIndex = _reader.getInt(node, name("routeindex").c_str(), 0, _entry);
        return creep;
    }

    void readCopies(WaveInfo& wave, int count)
    {
        if (_defaults.name.empty())
            return _reader.warn(_entry,
                                "count [" + toStr(count) + "] copies of a creep without a defaultname");
        // The negated comparison also catches NaN, which "<= 0" would let through. Correcting
        // _defaults here logs the problem once; otherwise push would log it again for every copy.
        if (!(_defaults.healthRate > 0))
            fallBack("count copies", "defaulthealthrate", toStr(_defaults.healthRate), "1",
                     _defaults.healthRate, 1.f);
        if (_defaults.score == 0 || _defaults.delay == 0)
            _reader.warn(_entry, "count copies with a defaultscore or defaultdelay of 0; they are kept");
        // push works on its own copy of the creep, so each round starts from the same _defaults.
        for (int i = 0; i < count; ++i)
            push(wave, _defaults);
    }

    void readEntries(WaveInfo& wave)
    {
        for (pugi::xml_node node : _element.children())
        {
            // children() can also yield text and other nodes that are not elements; each would
            // otherwise become a creep made purely of defaults.
            if (node.type() != pugi::node_element)
                continue;
            push(wave, withDefaults(readCreep(node, "")));
        }
    }

    // Empty and zero values (a random lane) take the wave's.
    CreepDefaults withDefaults(CreepDefaults creep) const
    {
        if (creep.name.empty())
            creep.name = _defaults.name;
        // Zero stands for "not given" in this and the checks below: with a defaultscore of 5, an
        // entry with score 0 pays 5, and an entry cannot choose route index 0 over another
        // default. Negative values are not replaced here; they go on to the checks in push.
        if (creep.healthRate == 0)
            creep.healthRate = _defaults.healthRate;
        if (creep.score == 0)
            creep.score = _defaults.score;
        if (creep.delay == 0)
            creep.delay = _defaults.delay;
        if (creep.subType == RouteSubType::random)
            creep.subType = _defaults.subType;
        if (creep.routeIndex == 0)
            creep.routeIndex = _defaults.routeIndex;
        return creep;
    }

    // The last step for every creep: it takes the creep by value, corrects that copy and appends
    // it to all the lists at once, so they stay equally long.
    void push(WaveInfo& wave, CreepDefaults creep) const
    {
        // The number is the place the creep would get in the wave, so after a nameless entry has
        // been left out it lags behind the place in the file.
        std::string at = "creep " + toStr(static_cast<int>(wave.size())) + " [" + creep.name + "]";
        if (creep.name.empty())
            return _reader.warn(_entry, at + " has no name; it is left out");
        // A creep of no health would die as it enters and pay its bounty.
        if (!(creep.healthRate > 0))
            fallBack(at, "healthrate", toStr(creep.healthRate), "1", creep.healthRate, 1.f);
        // Negative scores and route indices must be gone before the casts below; a score of -1
        // would become 4294967295 as a 32-bit unsigned bounty.
        if (creep.score < 0)
            fallBack(at, "score", toStr(creep.score), "0", creep.score, 0);
        if (creep.routeIndex < 0)
            fallBack(at, "routeindex", toStr(creep.routeIndex), "0", creep.routeIndex, 0);
        wave.push(creep.name, creep.delay, static_cast<unsigned>(creep.score), creep.subType,
                  static_cast<unsigned>(creep.routeIndex), creep.healthRate);
    }

    // The caller passes the old value already as text, and the fallback twice, as the text to log
    // and as the value to set; the two have to be kept in step by hand.
    template <class T>
    void fallBack(const std::string& at, const char* what, const std::string& text, const char* shown,
                  T& value, T fallback) const
    {
        _reader.warn(_entry, at + ": " + what + " [" + text + "] is out of range; using " + shown);
        value = fallback;
    }

    const CatalogueReader& _reader;
    pugi::xml_node _element;
    std::string _entry;
    CreepDefaults _defaults;
};

}  // namespace

WaveList readWaves(const pugi::xml_node& waves, const std::string& file, bool testMode)
{
    const CatalogueReader reader(file);
    WaveList list;
    if (!waves)
    {
        reader.warn("waves", "wavesXml Node not found");
        return list;
    }
    list.defaultPredelay = reader.getFloat(waves, "defaultdelayonewave", 0, waves.name());
    list.rate = reader.getFloat(waves, "rate", 1, waves.name());
    // The data gives the growth, the list keeps the factor: a rateinc of 0.1 becomes 1.1, and a
    // missing one becomes 1, which leaves the rate as it is.
    list.rateIncrement = 1 + reader.getFloat(waves, "rateinc", 0, waves.name());
    list.stretch = reader.getFloat(waves, "infinitymodewavestrech", 1.5f, waves.name());
    int number = 0;
    for (pugi::xml_node element : waves.children("wave"))
    {
        // Counted before any wave is skipped, so the log names the place in the file, while index
        // counts kept waves only. If the second of three waves is left out, the third is logged as
        // "wave 2" but gets index 1.
        std::string entry = std::string(waves.name()) + " wave " + toStr(number++);
        if (strToBool(element.attribute("dev").value()) && !testMode)
            continue;
        WaveInfo wave = WaveReader(reader, element, entry).read(list.defaultPredelay);
        if (!wave.valid())
            continue;
        wave.index = static_cast<int>(list.waves.size());
        list.waves.push_back(std::move(wave));
    }
    return list;
}
