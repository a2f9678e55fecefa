#pragma once
// What the director needs from a platform: a window (or none), input, presenting frames.
#include <string>

namespace engine
{
class Scene;
class View;

class Backend
{
public:
    virtual ~Backend() = default;
    // Creates the window for the view (headless: nothing). False when no window can be had.
    virtual bool createWindow(View& view) = 0;
    // Feeds pending platform input into the event dispatcher; false once the user asked to quit.
    virtual bool pollEvents() = 0;
    // Draws the scene (and the frame statistics when on) and presents it.
    virtual void render(Scene* scene, bool displayStats) = 0;
    virtual bool isHeadless() const = 0;
    // Writes the last rendered frame to a PNG; false where there is nothing to read back.
    virtual bool saveScreenshot(const std::string& pngPath) { return false; }
};

}  // namespace engine
