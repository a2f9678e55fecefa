#pragma once
// The frames of the battle's sheets by the naming scheme of art/README.md, so that a test can hold the
// committed sheets to it.
#include <string>
#include <vector>

namespace td::test
{

// "images/gamescene/units.plist": every battle frame on the units' texture.
std::vector<std::string> battleUnitFrames();
// Those of them that keep the names of the first stand-in art.
std::vector<std::string> legacyUnitFrames();
// "images/gamescene/interface.plist": the battle interface.
std::vector<std::string> battleInterfaceFrames();
// "images/gamescene/buttoln_skills.plist": the charged flash of every skill button.
std::vector<std::string> skillFlashFrames();
// The keys under which the battle names effect frames ("splash" for "splash::splash1_0001.png"); each
// has its list "images/gamescene/" + key + ".plist", a part of the units' texture.
const std::vector<std::string>& effectKeys();
// The frames of the list of that key.
std::vector<std::string> effectFrames(const std::string& key);

}  // namespace td::test
