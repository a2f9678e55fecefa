/*
 * Holds the table that pairs each harness function with its name, built on the first call and
 * returned by reference, so that a test can run them all in turn.
 */
#include "tests/fuzz/Harnesses.h"

namespace td::fuzz
{

const std::vector<NamedHarness>& harnesses()
{
    static const std::vector<NamedHarness> all = {
        {"property_list", propertyList},   {"image_file", imageFile},   {"bitmap_font", bitmapFont},
        {"sprite_sheet", spriteSheet},     {"xml_node", xmlNode},       {"action_text", actionText},
        {"player_record", playerRecord},   {"catalogues", catalogues},  {"server_form", serverForm},
        {"server_request", serverRequest}, {"board_state", boardState}, {"nickname", nickname},
    };
    return all;
}

}  // namespace td::fuzz
