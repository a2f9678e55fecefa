#pragma once
// The player's gold, fuel and tickets along the top of a meta-game screen ("ini/meta/currency.xml"),
// following every change. Named "scorelayer", like the battle's score display, so that a scene has only
// one of either.
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

namespace engine
{
class Scene;
}

class CurrencyBar : public LayerExt
{
public:
    static constexpr const char* kName = "scorelayer";
    static constexpr int kZOrder = 999;

    TD_DECLARE_CREATE(CurrencyBar)
    CurrencyBar();
    ~CurrencyBar() override;

    bool init() override;
    // Adds a bar to the scene unless it has a "scorelayer"; true when one was added.
    static bool ensure(engine::Scene* scene);
    static void remove(engine::Scene* scene);

private:
    void show(unsigned kind, int amount);
};
