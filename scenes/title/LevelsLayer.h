#pragma once
// The level list of the title screen ("ini/maingame/levels.xml"): one row per level of the level
// catalogue ("ini/maingame/level_item.xml") with its number and the stars the player has won, in a
// scroll menu. Levels after the next one to play are locked: greyed, with a lock instead of the number
// and no stars. Tapping an open level starts its battle through the loading scene when the player can
// pay for it; tapping a locked one marks it as refused (its lock shakes); the info line says why a level
// does not start (locked, not enough fuel or gold). The close button and the back key close the window.
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

class mlMenuItem;
class ScrollMenu;
class Text;

class LevelsLayer : public LayerExt
{
public:
    TD_DECLARE_CREATE(LevelsLayer)
    LevelsLayer();
    ~LevelsLayer() override;

    // Loads the description and fills the list.
    bool init() override;

    ScrollMenu* getList();
    Text* getInfo();
    // The highlighted level (0-based), -1 before any is tapped.
    int getChosenLevel() const { return _chosen; }
    // Highlights the level and launches it, or tells on the info line why not; a locked one refuses.
    void choose(int index);
    // Not reached yet: after the next level to play.
    bool isLocked(int index) const;
    // Back from a battle: every row shows the progress anew.
    void onEnter() override;

private:
    void addRow(ScrollMenu& list, int index);
    // The row's lock or number, and its won and not yet won stars.
    void showProgress(mlMenuItem& row, int index);
    void showHighlight();
    mlMenuItem* row(int index);

    int _chosen = -1;
};
