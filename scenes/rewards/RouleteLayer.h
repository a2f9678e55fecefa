#pragma once
// The prize wheel ("ini/roulete/layer.xml"): its element "wheel" gives the radius and the prizes (Award
// objects with a probability weight each), one sector per prize ("ini/roulete/award_crystals.xml",
// "award_towerpoint.xml", "award_heropoint.xml" by the prize's type). A spin costs five tickets, draws a
// prize by the weights and turns the wheel until that sector stands under the pointer (the parameter
// "pointer_angle", degrees counter-clockwise from the right, -90 below the hub by default); the
// congratulation window then hands it over ("get"), and its slot stays empty for the rest of the visit.
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"
#include "ml/loadxml/Macros.h"
#include "support/Award.h"

class RouleteLayer : public MetaLayer
{
public:
    static constexpr int kSpinPrice = 5;

    TD_DECLARE_CREATE(RouleteLayer)
    RouleteLayer();
    ~RouleteLayer() override;

    bool init() override;
    bool loadXmlEntity(const std::string& tag, const pugi::xml_node& element) override;
    // "spin", "get", "not_enought_ok", "close"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    // Pays and starts the wheel; refused while spinning, without tickets or without prizes left.
    bool spin();
    void stop();
    // Hands the won prize over; its slot is empty afterwards.
    void getAward();
    // The index of a prize drawn by the weights of the prizes still on the wheel; -1 when none is left.
    int generateAward() const;
    void buildWheel();
    void showCongratulationMessage();
    void showNotEnoughtMessage();
    void closeNotEnought();
    // Ignored while the wheel spins or a prize waits to be taken.
    void disappearance() override;

    // The node that turns (the parameter "pathto_wheel", "wheel" by default).
    engine::Node* getWheel();
    bool isSpinning() const { return _spinning; }
    int getChosen() const { return _chosen; }
    const std::vector<IntrusivePtr<Award>>& getAwards() const { return _awards; }
    const std::vector<int>& getProbabilities() const { return _probabilities; }
    // Where the wheel stops for the prize: its rotation, in degrees clockwise, within 0 … 360.
    float restingRotation(int index);
    // "ini/roulete/" + the sector file of the award type; empty for a type without one.
    static std::string sectorFile(int type);
    // When the ticks of a turn of `duration` seconds sound: slow at the start and the end, fast in the
    // middle, and all before the wheel stops.
    static std::vector<float> tickTimes(float duration);
    static void setAwardMacros(const Award& award, xmlLoader::macros::Temporal::Pairs& macros);

private:
    std::string wheelPath();
    void scheduleTicks(float duration);
    void removeSector(int index);

    bool _spinning = false;
    float _radius = 0.f;
    float _velocity = 1.f;
    float _damping = 0.1f;
    std::vector<IntrusivePtr<Award>> _awards;
    std::vector<int> _probabilities;
    int _chosen = -1;
    IntrusivePtr<LayerExt> _congratulation;
    IntrusivePtr<LayerExt> _notEnough;
};
