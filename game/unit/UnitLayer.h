#pragma once
// Where a unit is and which layers it may attack: a bit set.
#include <string>

enum UnitLayer : unsigned
{
    kUnitLayerEarth = 1,
    kUnitLayerSky = 2,
    kUnitLayerSea = 4,
    kUnitLayerAny = 7,
};

// "earth", "sky", "sea", "any"; any other text, the empty one too, is earth.
UnitLayer strToUnitLayer(const std::string& text);
// The text form of earth, sky, sea and any; other bit sets have none (empty).
std::string unitLayerToStr(unsigned layer);
