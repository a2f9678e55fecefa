#pragma once
// The box of bonus items the player drops on the map (a bomb, a freeze, a medkit...): closed it shows
// its button, open its items with the stock of each; a tapped item waits for a tap on the map, where
// the board makes it (near a road) and the stock shrinks by one. Holding an item for half a second
// shows its description. Look, events and parameters come from its description file.
#include <string>
#include <vector>

#include "engine/menu/Menu.h"
#include "ml/FiniteState/Machine.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"

class GameLayer;

class BoxMenu : public engine::Menu, public NodeExt, public FiniteState::Machine
{
public:
    enum State
    {
        state_close = 0,
        state_open = 1,
        // An item waits for its place on the map.
        state_wait = 2,
    };
    enum Event
    {
        event_open = 0,
        event_close = 1,
        event_choose = 2,
        event_back = 3,
    };
    // Holding an item this long shows its description.
    static constexpr float kDescriptionDelay = 0.5f;

    TD_DECLARE_CREATE(BoxMenu)
    BoxMenu();
    ~BoxMenu() override;

    bool init(GameLayer* layer, const std::string& xmlPath);
    engine::Node* as_node_pointer() override { return this; }

    bool isItemSelected() const;
    // Item numbers count from 1; 0 is none.
    int getSelectedItem() const { return _selectedItem; }
    const std::vector<std::string>& getItemNames() const { return _itemNames; }
    bool isAlwaysOpen() const { return _alwaysOpen; }
    // Closes the box, or only drops the choice when it is always open.
    void close();
    // Drops the selected item at the screen point; false (refused, stock unchanged) when the board
    // makes nothing there.
    bool createItem(const engine::Point& screenPoint);
    void displayCountItems();
    void startTimerDesc(int item);
    void stopTimerDesc(int item);
    void update(float dt) override;
    // The item names of "ini/bonusitems.xml" by their numbers.
    void initBonusItems();
    // The item names of the catalogue element by their numbers ("default"); a number outside 1 … the
    // number of items is logged with `source` and the item left out.
    static std::vector<std::string> readItemNames(const pugi::xml_node& root, const std::string& source);

    // "usedialog"; the rest as the extension.
    bool setProperty(const std::string& name, const std::string& value) override;
    using NodeExt::setProperty;
    // "close", "open", "itemshop", "item" + number; the rest as the extension.
    Callback get_callback_by_description(const std::string& name) override;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void addStates();
    void send(Event event);
    void chooseItem(int item);
    void observeItems();
    int stock(int item) const;
    bool stocksChanged() const;
    std::string itemName(int item) const;
    bool autoClose() const;

    GameLayer* _layer = nullptr;
    int _selectedItem = 0;
    int _descriptionItem = 0;
    float _descriptionTimer = 0;
    bool _itemChosen = false;
    std::vector<std::string> _itemNames;
    // The counts the items show, by item number - 1.
    std::vector<int> _shownStocks;
    bool _alwaysOpen = false;
    bool _useDialog = false;
};
