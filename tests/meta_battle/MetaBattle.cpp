/*
 * Launches the game for tests that pass through menus into battle, and works its windows by back
 * key and taps.
 */
#include "tests/meta_battle/MetaBattle.h"

namespace td::test
{

bool MetaBattle::launchMeta(bool tutorials)
{
    useTutorials(tutorials);
    return launch();
}

bool MetaBattle::backToTitle()
{
    // Six presses at most, so a window that stays open gives false, not an endless loop.
    for (int i = 0; i < 6 && topWindow() != &title(); ++i)
    {
        pressBack();
        step(kSettle);
    }
    return topWindow() == &title();
}

void MetaBattle::tap(engine::Node* root, const std::string& path)
{
    tapNode(root, path);
    step(kSettle);
}

}  // namespace td::test
