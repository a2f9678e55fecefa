/*
 * Runs the box of bonus items as a state machine of closed, open and waiting for a place. Buttons
 * and touches become events sent through send, and the state callbacks play the matching
 * description events. chooseItem leads from open to waiting, and a touch that misses the menu then
 * makes createItem ask the board for the item and take one from the player's record. Item numbers
 * tie it together: number n is node "item" + n, slot n - 1 of _itemNames and of _shownStocks, and
 * the key of the stock record. update also times the description of a held item.
 */
#include "scenes/gamegs/BoxMenu.h"

#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "game/mlUnitInfo.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Language.h"
#include "ml/MenuItem.h"
#include "ml/Text.h"
#include "ml/loadxml/XmlDocument.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "support/UserData.h"

namespace
{
const char* const kItemsFile = "ini/bonusitems.xml";
// The box has at most this many items ("item1" … "item10").
const int kMaxItems = 10;

std::string itemNodeName(int item)
{
    return "item" + toStr(item);
}
}  // namespace

BoxMenu::BoxMenu() = default;

BoxMenu::~BoxMenu() = default;

bool BoxMenu::init(GameLayer* layer, const std::string& xmlPath)
{
    if (!engine::Menu::init() || !NodeExt::init())
        return false;
    _layer = layer;
    setName("boxmenu");
    addStates();
    // Loaded before the steps below, which look up the item nodes and read the parameters that the
    // description supplies.
    load(xmlPath);
    initBonusItems();
    observeItems();
    scheduleUpdate();
    displayCountItems();
    _alwaysOpen = strTo<bool>(_params.get("alwaysopen", "false"));
    start(state_close);
    if (strTo<bool>(_params.get("openonstart", "false")))
        send(event_open);
    return true;
}

void BoxMenu::addStates()
{
    for (Event event : {event_open, event_close, event_choose, event_back})
        add_event(event);
    FiniteState::State& closed = add_state(state_close, [this] {
        runEvent("close");
        tutorialEvent("boxmenu_did_close");
    });
    // Runs only on leaving the closed state, while "open2" below also runs on the way back from
    // waiting.
    closed.add_onDeactivateCallBack([this] {
        runEvent("open");
        tutorialEvent("boxmenu_did_open");
    });
    closed.add_transition(event_open, state_open);
    FiniteState::State& open = add_state(state_open, [this] {
        runEvent("open2");
        // Every entry into the open state drops the choice, which chooseItem and onTouchBegan must
        // allow for.
        _selectedItem = 0;
    });
    open.add_transition(event_close, state_close);
    open.add_transition(event_choose, state_wait);
    FiniteState::State& wait = add_state(state_wait, [this] { runEvent(itemNodeName(_selectedItem)); });
    wait.add_transition(event_close, state_close);
    wait.add_transition(event_back, state_open);
}

void BoxMenu::send(Event event)
{
    push_event(event);
    process();
}

void BoxMenu::initBonusItems()
{
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, kItemsFile))
    {
        engine::log("BoxMenu: [%s] cannot be read; the box has no items", kItemsFile);
        _itemNames.clear();
        return;
    }
    _itemNames = readItemNames(xmlLoader::rootElement(doc), kItemsFile);
}

// The list has one slot per element, even for those left out. With three elements numbered 1, 3
// and 3, the first fills slot 0, the second slot 2, the third is logged and dropped, and slot 1
// stays empty, which later disables item 2.
std::vector<std::string> BoxMenu::readItemNames(const pugi::xml_node& root, const std::string& source)
{
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element)
            items.push_back(child);
    std::vector<std::string> names(items.size());
    for (const pugi::xml_node& item : items)
    {
        const int number = item.attribute("default").as_int(0);
        if (number < 1 || number > static_cast<int>(names.size()))
        {
            engine::log("BoxMenu: [%s] item [%s] has the number %d, outside 1..%d; it is left out",
                        source.c_str(), item.name(), number, static_cast<int>(names.size()));
            continue;
        }
        std::string& slot = names[static_cast<size_t>(number - 1)];
        if (!slot.empty())
        {
            engine::log("BoxMenu: [%s] items [%s] and [%s] share the number %d; [%s] is left out",
                        source.c_str(), slot.c_str(), item.name(), number, item.name());
            continue;
        }
        slot = item.name();
    }
    return names;
}

void BoxMenu::observeItems()
{
    for (int n = 1; n <= kMaxItems; ++n)
    {
        auto* item = dynamic_cast<mlMenuItem*>(getChildByName(itemNodeName(n)));
        // The nodes must be numbered without a gap: the first missing one ends the search.
        if (!item)
            break;
        item->observerSelected().add(getID(), [this, n] { startTimerDesc(n); });
        item->observerUnselected().add(getID(), [this, n] { stopTimerDesc(n); });
    }
}

int BoxMenu::stock(int item) const
{
    return UserData::shared().bonusitem_count(item);
}

std::string BoxMenu::itemName(int item) const
{
    return item >= 1 && item <= static_cast<int>(_itemNames.size()) ? _itemNames[static_cast<size_t>(item - 1)]
                                                                     : std::string();
}

// Remembers the counts it shows, which stocksChanged compares with the record. In dialog mode a
// known item with no stock shows "+" and stays enabled; otherwise it is disabled.
void BoxMenu::displayCountItems()
{
    _shownStocks.clear();
    for (int n = 1; n <= kMaxItems; ++n)
    {
        auto* item = dynamic_cast<engine::MenuItem*>(getChildByName(itemNodeName(n)));
        if (!item)
            break;
        const int count = stock(n);
        _shownStocks.push_back(count);
        // An item the board cannot make is never offered.
        const bool known = !itemName(n).empty() && mlUnitInfo::shared().isUnitExist(itemName(n));
        auto* text = dynamic_cast<Text*>(getChildByPath(itemNodeName(n) + "/count"));
        if (_useDialog)
        {
            if (text)
                text->setString(count == 0 ? std::string("+") : toStr(count));
            item->setEnabled(known);
            continue;
        }
        item->setEnabled(count > 0 && known);
        if (text)
            text->setString(toStr(count));
    }
}

void BoxMenu::chooseItem(int item)
{
    if (stock(item) == 0 || itemName(item).empty())
        return;
    // A second tap on the waiting item cancels it.
    if (item == _selectedItem)
        push_event(event_back);
    else
    {
        _itemChosen = true;
        // Sent on its own before the new number is stored, because switching items while waiting
        // passes through the open state, and that sets _selectedItem to 0. event_choose follows
        // afterwards, since the waiting state plays the event named after _selectedItem.
        send(event_back);
        _selectedItem = item;
        push_event(event_choose);
        tutorialEvent("boxmenu_item_did_selected");
    }
    if (_layer)
        _layer->onClickBoxMenu();
    process();
}

bool BoxMenu::isItemSelected() const
{
    return _alwaysOpen ? _selectedItem != 0 : _itemChosen;
}

void BoxMenu::close()
{
    send(_alwaysOpen ? event_back : event_close);
}

bool BoxMenu::autoClose() const
{
    return strTo<bool>(_params.get("autoclose", "false"));
}

bool BoxMenu::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    // Taken before the menu handles the touch, so the branches judge the state in which the tap
    // arrived.
    const int state = current_state() ? current_state()->get_name() : state_close;
    const bool hit = engine::Menu::onTouchBegan(touch, event);
    if (state == state_open)
    {
        if (!hit && autoClose() && !_alwaysOpen)
            send(event_close);
        else if (hit && _layer)
            _layer->onClickBoxMenu();
        return hit;
    }
    if (state == state_wait)
    {
        // A tap on a button belongs to the menu, and a refused place keeps the item waiting for
        // another try.
        if (hit || !createItem(touch->getLocation()))
            return hit;
        // Only now may the event go out: returning to open clears _selectedItem, which createItem
        // has just used.
        send(!autoClose() || _alwaysOpen ? event_back : event_close);
        tutorialEvent("boxmenu_item_did_created");
        // The tap that dropped the item is used up.
        return true;
    }
    _itemChosen = false;
    if (hit && _layer)
        _layer->onClickBoxMenu();
    return hit;
}

bool BoxMenu::createItem(const engine::Point& screenPoint)
{
    TD_ASSERT(_selectedItem != 0);
    if (!_layer)
        return false;
    const engine::Point point = _layer->convertToGameSpase(screenPoint);
    if (!_layer->getGameBoard()->createBonusItem(point, itemName(_selectedItem)))
    {
        if (GameInterface* interface = _layer->getInterface())
            interface->onForbiddenTouch(screenPoint);
        return false;
    }
    // The stock shrinks only after the board has made the item, so a refused place costs nothing.
    UserData::shared().bonusitem_sub(_selectedItem, 1);
    UserData::shared().requestSave();
    displayCountItems();
    return true;
}

void BoxMenu::startTimerDesc(int item)
{
    _descriptionTimer = 0;
    _descriptionItem = item;
    const std::string name = itemName(item);
    if (engine::Node* desc = getChildByName("desc"))
    {
        if (auto* text = dynamic_cast<Text*>(desc->getChildByName("desc")))
            text->setString(Language::shared().string(name + "_desc"));
        if (auto* text = dynamic_cast<Text*>(desc->getChildByName("name")))
            text->setString(Language::shared().string(name + "_name"));
    }
}

void BoxMenu::stopTimerDesc(int item)
{
    // Ends the countdown too; "desc_hide" runs even when the description never appeared.
    _descriptionItem = 0;
    runEvent("desc_hide");
}

bool BoxMenu::stocksChanged() const
{
    for (size_t i = 0; i < _shownStocks.size(); ++i)
        if (stock(static_cast<int>(i + 1)) != _shownStocks[i])
            return true;
    return false;
}

void BoxMenu::update(float dt)
{
    // Items also come from outside the box (a gift over the battle): the counts follow the record.
    if (stocksChanged())
        displayCountItems();
    if (_descriptionItem == 0)
        return;
    _descriptionTimer += dt;
    // With steps of 0.2 seconds the description appears at the third, at 0.6. Clearing the item
    // then keeps the event from running again during the same hold.
    if (_descriptionTimer > kDescriptionDelay)
    {
        runEvent("desc_show");
        _descriptionItem = 0;
    }
}

bool BoxMenu::setProperty(const std::string& name, const std::string& value)
{
    if (name == "usedialog")
    {
        // Both the description and the global setting must ask for dialogs.
        _useDialog = strTo<bool>(value) && Config::shared().get<bool>("useDialogs");
        return true;
    }
    return NodeExt::setProperty(name, value);
}

NodeExt::Callback BoxMenu::get_callback_by_description(const std::string& name)
{
    if (name == "close")
        return [this](engine::Ref*) {
            if (!_alwaysOpen)
                send(event_close);
        };
    if (name == "open")
        return [this](engine::Ref*) { send(event_open); };
    if (name == "itemshop")
        return [](engine::Ref*) { engine::log("BoxMenu: the item shop is not part of this build yet"); };
    // "itemshop" has been handled above, since it starts with "item" too. "item3" gives 3, and
    // numbers below 1 fall through to the extension.
    if (name.rfind("item", 0) == 0 && name.size() > 4)
    {
        const int item = strTo<int>(name.substr(4));
        if (item >= 1)
            return [this, item](engine::Ref*) { chooseItem(item); };
    }
    return NodeExt::get_callback_by_description(name);
}
