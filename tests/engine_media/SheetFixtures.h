#pragma once
// Small sprite sheets in the property-list format, for the sheet, sprite and animation tests.
#include <string>

namespace td::test
{

// A property-list document around the given dictionary body.
std::string plist(const std::string& dictBody);
// A frames entry of format 2.
std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& sourceSize);

// sheet2.plist (format 2, texture sheet.png, 64 x 64):
//   plain.png   {{0,0},{16,8}}   untrimmed
//   trimmed.png {{16,0},{10,6}}  offset {2,-1}, source size {20,12}
//   turned.png  {{0,16},{12,20}} rotated (20 x 12 texture pixels)
std::string sheetFormat2();
// sub/sheet3.plist (format 3, texture atlas.png next to it, 32 x 32):
//   hero_01.png {{2,2},{8,10}} rotated, offset {1,1}, source size {12,14}, alias hero_first
//   hero_02.png {{20,2},{8,10}}
std::string sheetFormat3();
// sheet0.plist (format 0, no metadata: texture sheet0.png, 32 x 32):
//   old.png x 4, y 6, 10 x 12, offset (1, -2), original 14 x 16
std::string sheetFormat0();

}  // namespace td::test
