/*
 * Builds sprite sheet descriptions as property list text, in formats 0, 2 and 3, for tests to
 * write into files. The sheet functions put their frame entries into one shared wrapper. Frames
 * differ on purpose in trimming, rotation and optional keys, so one sheet covers several paths of
 * a reader.
 */
#include "tests/engine_media/SheetFixtures.h"

namespace td::test
{

std::string plist(const std::string& dictBody)
{
    // The body goes in as it is, without escaping, so callers must pass well-formed key and value
    // pairs.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody +
           "</dict></plist>\n";
}

std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& sourceSize)
{
    // The sourceColorRect is the same for every frame and does not follow from the other
    // arguments, so it says nothing about the trimming.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" +
           sourceSize + "</string></dict>";
}

std::string sheetFormat2()
{
    // The size of turned.png is given upright, 12 x 20; in the sheet it takes up 20 x 12 from (0,
    // 16). The trimmed frame keeps 10 x 6 of a 20 x 12 source.
    return plist("<key>frames</key><dict>" + frame2("plain.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
                 frame2("trimmed.png", "{{16,0},{10,6}}", "{2,-1}", false, "{20,12}") +
                 frame2("turned.png", "{{0,16},{12,20}}", "{0,0}", true, "{12,20}") +
                 "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>sheet.png</string></dict>");
}

std::string sheetFormat3()
{
    // The second frame has no spriteSize and an empty alias list, unlike the first. The two
    // texture names differ, so a test can tell which key was followed.
    return plist(
        "<key>frames</key><dict>"
        "<key>hero_01.png</key><dict>"
        "<key>aliases</key><array><string>hero_first</string></array>"
        "<key>spriteOffset</key><string>{1,1}</string>"
        "<key>spriteSize</key><string>{8,10}</string>"
        "<key>spriteSourceSize</key><string>{12,14}</string>"
        "<key>textureRect</key><string>{{2,2},{8,10}}</string>"
        "<key>textureRotated</key><true/></dict>"
        "<key>hero_02.png</key><dict>"
        "<key>aliases</key><array/>"
        "<key>spriteOffset</key><string>{0,0}</string>"
        "<key>spriteSourceSize</key><string>{8,10}</string>"
        "<key>textureRect</key><string>{{20,2},{8,10}}</string>"
        "<key>textureRotated</key><false/></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
        "<key>realTextureFileName</key><string>atlas.png</string>"
        "<key>textureFileName</key><string>wrong.png</string></dict>");
}

std::string sheetFormat0()
{
    // This format has plain numbers instead of brace strings, and the text carries no metadata, so
    // neither a format number nor a texture name is given. The original height is negative here.
    return plist(
        "<key>frames</key><dict><key>old.png</key><dict>"
        "<key>x</key><integer>4</integer><key>y</key><integer>6</integer>"
        "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
        "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
        "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-16</integer>"
        "</dict></dict>");
}

}  // namespace td::test
