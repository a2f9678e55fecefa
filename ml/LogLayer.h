#pragma once
// An on-screen log placeholder: a layer whose operations do nothing.
#include <string>

#include "engine/node/Layer.h"
#include "ml/Singlton.h"

class LogLayer : public engine::Layer, public Singlton<LogLayer>
{
public:
    LogLayer();
    void log(const std::string& text);
    void show();
    void hide();
    void update(float dt) override;
};
