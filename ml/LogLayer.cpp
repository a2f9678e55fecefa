/*
 * Runs the layer's init on construction; the other operations do nothing.
 */
#include "ml/LogLayer.h"

LogLayer::LogLayer()
{
    init();
}

void LogLayer::log(const std::string&) {}

void LogLayer::show() {}

void LogLayer::hide() {}

void LogLayer::update(float) {}
