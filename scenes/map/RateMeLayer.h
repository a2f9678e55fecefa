#pragma once
// The window asking the player to rate the game ("ini/ratemelayer.xml"), offered only until the reward
// for rating was paid: "rateme" pays 200 gold once, remembers it and opens the store page.
#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class RateMeLayer : public MetaLayer
{
public:
    static constexpr int kAward = 200;

    TD_DECLARE_CREATE(RateMeLayer)
    RateMeLayer();
    ~RateMeLayer() override;
    // Fails once the reward was paid.
    bool init() override;
    Callback get_callback_by_description(const std::string& description) override;
    void rateme();
};
