#pragma once
// The survival screen ("ini/survival/base_ui.xml"): one panel per survival level of
// "ini/survival/levels.xml" ("ini/survival/level_panel_ui.xml"), put where the description's
// placeholders under "levels" stand; a placeholder is named by its level's place in the list (1 for the
// first). A panel's "play" starts the endless battle on that level's map when the player has the gold.
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class SurvivalLayer : public MetaLayer
{
public:
    struct Level
    {
        // The campaign level whose map is played.
        int number = 0;
        int lives = 0;
        int price = 0;
    };

    static constexpr const char* kLevels = "ini/survival/levels.xml";
    static constexpr const char* kDescription = "ini/survival/base_ui.xml";
    static constexpr const char* kPanel = "ini/survival/level_panel_ui.xml";

    TD_DECLARE_CREATE(SurvivalLayer)
    SurvivalLayer();
    ~SurvivalLayer() override;
    // Fails without the level list or the description.
    bool init() override;
    Callback get_callback_by_description(const std::string& description) override;

    const std::vector<Level>& getLevels() const { return _levels; }
    // The list's level that a placeholder's name stands for (0-based), or -1 when it names none of the
    // `count` levels.
    static int levelForPlaceholder(const std::string& name, size_t count);
    // The price of the level with that number; 0 (logged) when there is none.
    int getPrice(int number) const;
    // Closes the screen; true when the player's gold covers the level's price (paid when it starts).
    bool payForPlay(int number);
    // Starts the level's survival battle when payForPlay allows.
    void play(int number);

private:
    bool readLevels();
    void placePanels();
    IntrusivePtr<engine::Node> buildPanel(const Level& level);

    std::vector<Level> _levels;
};
