/*
 * Keeps one maker object per type key and asks it for a new object on each build. The constructor
 * books the framework's types through the same bookBuilder that later bookings use, so the counter
 * moves with each of them. Code that holds a maker from builder() can compare bookings() to learn
 * whether it must look the key up again.
 */
#include "ml/ObjectFactory.h"

#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "ml/Events.h"
#include "ml/LayerExt.h"
#include "ml/MenuExt.h"
#include "ml/MenuItem.h"
#include "ml/NodeExt_.h"
#include "ml/ScrollMenu.h"
#include "ml/Slider.h"
#include "ml/SpriteExt.h"
#include "ml/Text.h"

Factory::Factory()
{
    // Counted apart from the bookings, so a new factory in itself makes older lookups stale. The
    // first factory leaves its constructor with 23: one here and 22 keys.
    ++s_bookings;
    bookFrameworkTypes();
}

// Every framework type the XML descriptions may name; the game books its own at start-up.
void Factory::bookFrameworkTypes()
{
    book<engine::Node>("node");
    book<engine::Sprite>("sprite");
    book<engine::Layer>("layer");
    book<engine::Menu>("menu");
    book<ScrollMenu>("scrollmenu");
    // Needs book_pointer because this type's create takes an argument, which is passed as null.
    book_pointer<engine::ProgressTimer>("progresstimer");
    book<NodeExt_>("nodeext");
    book<SpriteExt>("spriteext");
    book<MenuExt>("menuext");
    book<LayerExt>("layerext");
    book<mlMenuItem>("menuitem");
    book<Text>("label");
    book<Text>("bmlabel");
    book<mlSlider>("slider");
    book<EventAction>("action");
    book<EventRunAction>("runaction");
    book<EventStopAction>("stopaction");
    book<EventStopAllAction>("stopallaction");
    book<EventRunEvent>("runevent");
    book<EventSetProperty>("setproperty");
    book<EventPlaySound>("playsound");
    book<EventCreateNode>("createnode");
}

void Factory::bookBuilder(const std::string& key, IntrusivePtr<IObject> builder)
{
    // emplace keeps the old maker when the key exists, so a second booking could not replace it.
    TD_ASSERT(_objects.count(key) == 0);
    _objects.emplace(key, std::move(builder));
    ++s_bookings;
}

Factory::IObject* Factory::builder(const std::string& key) const
{
    auto it = _objects.find(key);
    // The pointer is borrowed: the map's reference is what keeps the maker alive.
    return it == _objects.end() ? nullptr : it->second.ptr();
}

IntrusivePtr<engine::Ref> Factory::build(const std::string& key) const
{
    if (key.empty())
        return nullptr;
    auto it = _objects.find(key);
    if (it == _objects.end())
    {
        engine::log("Class with key [%s] not registred", key.c_str());
        return nullptr;
    }
    return it->second->build();
}
