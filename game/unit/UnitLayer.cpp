/*
 * Translates layer names to layer values and back through one table. Only whole entries match, so
 * a mix such as earth and sky, 1 | 2 = 3, gives an empty text.
 */
#include "game/unit/UnitLayer.h"

namespace
{
struct Name
{
    UnitLayer layer;
    const char* text;
};

const Name kNames[] = {
    {kUnitLayerEarth, "earth"},
    {kUnitLayerSky, "sky"},
    {kUnitLayerSea, "sea"},
    {kUnitLayerAny, "any"},
};
}  // namespace

UnitLayer strToUnitLayer(const std::string& text)
{
    for (const Name& name : kNames)
        if (text == name.text)
            return name.layer;
    return kUnitLayerEarth;
}

std::string unitLayerToStr(unsigned layer)
{
    for (const Name& name : kNames)
        if (layer == name.layer)
            return name.text;
    return std::string();
}
