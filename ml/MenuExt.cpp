/*
 * Initialises the menu, then its extension, which a failed menu skips.
 */
#include "ml/MenuExt.h"

bool MenuExt::init()
{
    return engine::Menu::init() && NodeExt::init();
}
