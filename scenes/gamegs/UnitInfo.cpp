#include "scenes/gamegs/UnitInfo.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "scenes/tutorial/Tutorial.h"

bool UnitInfo::init(const std::string& enemyName)
{
    if (!MenuExt::init())
        return false;
    _file = std::string(kDirectory) + enemyName + ".xml";
    setName("unitinfo");
    NodeExt::load(std::string(kDirectory) + "unitinfoicon.xml");
    runEvent("oninit");
    return true;
}

NodeExt::Callback UnitInfo::get_callback_by_description(const std::string& description)
{
    if (description == "showinfo")
        return [this](engine::Ref* sender) { cb_click(sender); };
    return {};
}

void UnitInfo::cb_click(engine::Ref* sender)
{
    IntrusivePtr<UnitInfo> keep(this);
    // The page opens after the tap that opened it is over, or that tap would close it at once.
    const std::string file = _file;
    if (engine::Node* parent = getParent())
        parent->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::CallFunc::create([file] {
            // The page's own properties, also when no tutorial has run yet.
            Tutorial::bookProperties();
            if (IntrusivePtr<Tutorial> page = Tutorial::create(file))
                page->enter();
        })));
    removeFromParent();
}
