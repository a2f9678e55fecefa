#pragma once
// The slot machine ("ini/slotmachine/layer.xml"): its element "slotmachine" gives the reels (at least
// three; each a strip of sections from "ini/slotmachine/reel.xml" drawn twice and looped), the section
// height and count, the spin speed, the section of the seven and the multipliers of the patterns "777",
// "xxx" (three equal), "77x" and "xx" (two equal). The player picks a stake ("stake" + N), pays it in gold
// with "spin", and when the reels stop wins the multiplier times the stake.
#include <map>
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class SlotMachineLayer : public MetaLayer
{
public:
    struct Reel
    {
        int steps = 0;
        int current = 1;
        // Which of the two strips is the lower one: false for "0".
        bool flipped = false;
    };

    static constexpr int kMinReels = 3;

    TD_DECLARE_CREATE(SlotMachineLayer)
    SlotMachineLayer();
    ~SlotMachineLayer() override;

    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    // "spin", "close", "stake" + N; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    // Pays the stake and starts the reels; only with a stake chosen and not while spinning.
    bool spin();
    void stop();
    // Refused while spinning, for a stake below 1 and for more than the player's gold.
    bool setStake(int stake);
    // Pays the win of the sections the reels show; returns it.
    int getAward();
    void generateCombination();
    void buildMachine();
    void buildReel(int index);
    void update(float dt) override;
    // Ignored while the reels turn: the stake is paid and the win not yet.
    void disappearance() override;

    int getStake() const { return _stake; }
    bool isStaked() const { return _staked; }
    bool isSpinning() const { return _spinning; }
    int getReelCount() const { return _reelCount; }
    int getSectionCount() const { return _sectionCount; }
    int getSevenId() const { return _sevenId; }
    const std::vector<Reel>& getReels() const { return _reels; }
    // 0 for a pattern the machine does not pay.
    int getMultiplier(const std::string& pattern) const;
    // The pattern of three sections ("777", "xxx", "77x", "xx" or empty).
    static std::string patternOf(int a, int b, int c, int sevenId);

private:
    // The node of the reel: "clip/reel_" + index under the parameter "pathto_machine" ("slotmachine").
    std::string reelPath(int reel);
    // The win's label: the parameter "pathto_reward" ("reward/value").
    std::string rewardPath();
    engine::Node* strip(int reel, int which);
    void spinReel(int index, float& longest);

    int _reelCount = 3;
    float _sectionHeight = 120.f;
    int _sectionCount = 3;
    float _velocity = 500.f;
    int _sevenId = 0;
    std::map<std::string, int> _combinations;
    int _stake = 0;
    bool _staked = false;
    bool _spinning = false;
    std::vector<Reel> _reels;
};
