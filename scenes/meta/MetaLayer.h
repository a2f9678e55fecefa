#pragma once
// What the meta-game screens share: a window built from XML that draws blurred while covered, plays its
// opening and closing sounds, shows the currency bar while it is open, and tells the player in its
// message line (the parameter "pathto_message", by default "window/message") why something was refused.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"

namespace engine
{
class Scene;
}

class Text;
class mlMenuItem;

class MetaLayer : public LayerExt, public LayerBlur
{
public:
    MetaLayer();
    ~MetaLayer() override;

    // Loads the sprite sheets the meta-game screens draw from.
    static void loadSheets();
    // Pushes the window exclusively onto the running scene; false (logged) when there is none to take it.
    static bool pushOnRunningScene(engine::Layer* window);

    bool init() override;
    // Runs "appearance", plays the opening sound and makes sure the currency bar shows.
    void appearance() override;
    // Runs "disappearance" (or goes), plays the closing sound and removes the currency bar it made.
    void disappearance() override;

    // Shows the localised text in the message line.
    void say(const std::string& text);
    // The message line's text; empty when nothing was said.
    std::string said();

    // An item of a list built from the file with one macro set while it loads, named `name`; a file that
    // builds no menu item stops with the assertion text "item".
    static IntrusivePtr<mlMenuItem> loadItem(const std::string& file, const std::string& macro,
                                             const std::string& name);
    // Writes the price into "cost" of the button's normal, selected and disabled looks.
    static void setPrice(engine::Node* button, int price);

    Text* textAt(const std::string& path);
    mlMenuItem* buttonAt(const std::string& path);
    void setText(const std::string& path, const std::string& text);
    void setVisible(const std::string& path, bool visible);
    bool isClosing() const { return _closing; }

    void accept(engine::NodeVisitor& visitor) override { LayerBlur::visit(visitor); }
    bool drawsOwnSubtree() override { return blurReplacesSubtree(); }

protected:
    // Sounds of opening and closing; none by default.
    void setSounds(const std::string& show, const std::string& hide);
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }

private:
    std::string _showSound;
    std::string _hideSound;
    bool _madeCurrencyBar = false;
    bool _closing = false;
};
