#pragma once
// The battle's head-up display at the top left corner: building money (counted up and down), lives
// (a pulse when they change), the wave counter ("3/10", or an eight on its side in the endless modes)
// and the survival score. The node paths come from the description's parameters; what the
// description lacks is made with a default look.
#include <map>
#include <string>

#include "engine/node/Node.h"
#include "game/gameboard.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

namespace engine
{
class Label;
}

class GameBoard;
class GameLayer;

class ScoreNode : public engine::Node, public NodeExt
{
public:
    // Action tags of the money count, the lives pulse and the score count.
    static constexpr int kMoneyActionTag = 1;
    static constexpr int kPulseActionTag = 18;
    static constexpr int kScoreActionTag = 291;

    TD_DECLARE_CREATE(ScoreNode)
    ScoreNode();
    ~ScoreNode() override;
    bool init(GameLayer* layer, const std::string& file);
    engine::Node* as_node_pointer() override { return this; }

    void updateWaves(unsigned index, unsigned count);
    void on_change_money(int amount, bool opponent);
    void on_change_lifes(int amount, bool opponent);
    void updateSurvivalScore(int score, bool opponent);
    void setVisibleSurvivalScore(bool visible);
    void displayName(const std::string& name, bool opponent);

    engine::Label* getWavesText() const { return _waves; }
    engine::Label* getLivesText() const { return _lives; }
    engine::Label* getMoneyText() const { return _money; }
    engine::Label* getScoreText() const { return _score; }

    // The format with its first two "%d" replaced by the numbers; every other character stays as
    // written (a format from a file is never handed to printf).
    static std::string formatWaves(const std::string& format, unsigned index, unsigned count);

private:
    void findNodes();
    void makeDefaults();
    engine::Label* makeText(const std::string& name, const engine::Point& position);
    void makeIcon(const std::string& name, const std::string& image, const engine::Point& position);
    void observe(bool on);
    void pulse(engine::Node* node);
    engine::Label* text(const std::string& parameter, const std::string& fallback);

    // Held, so that the wave counter can be left however the scene goes down.
    IntrusivePtr<GameBoard> _board;
    engine::Label* _waves = nullptr;
    engine::Label* _lives = nullptr;
    engine::Label* _money = nullptr;
    engine::Label* _score = nullptr;
    engine::Label* _livesOpponent = nullptr;
    engine::Label* _moneyOpponent = nullptr;
    engine::Label* _scoreOpponent = nullptr;
    engine::Node* _livesIcon = nullptr;
    engine::Node* _livesIconOpponent = nullptr;
    bool _noInfinityFormat = true;
    std::map<int, int> _shownMoney;
};
