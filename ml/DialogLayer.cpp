/*
 * Builds a dialog from a description file and reports its answer. createAndRun() creates it and
 * pushes it onto the running scene; the description's "yes" and "no" callbacks both end in
 * cb_answer(), which closes the dialog before calling the stored callback.
 */
#include "ml/DialogLayer.h"

#include "engine/director/Director.h"
#include "ml/SmartScene.h"

DialogLayer::DialogLayer() = default;

DialogLayer::~DialogLayer() = default;

bool DialogLayer::init(const std::string& path, const AnswerCallback& callback)
{
    if (!LayerExt::init())
        return false;
    _callback = callback;
    setDisapparanceOnBackButton();
    load(path);
    return true;
}

IntrusivePtr<DialogLayer> DialogLayer::createAndRun(const std::string& path, const AnswerCallback& callback)
{
    auto* scene = dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene());
    TD_ASSERT(scene != nullptr);
    IntrusivePtr<DialogLayer> dialog = create(path, callback);
    if (dialog)
        scene->pushLayer(dialog, true);
    return dialog;
}

NodeExt::Callback DialogLayer::get_callback_by_description(const std::string& description)
{
    if (description == "yes")
        return [this](engine::Ref*) { cb_answer(true); };
    if (description == "no")
        return [this](engine::Ref*) { cb_answer(false); };
    return LayerExt::get_callback_by_description(description);
}

void DialogLayer::cb_answer(bool answer)
{
    // Closing can release the last outside reference, so this one keeps the object valid until the
    // function returns.
    IntrusivePtr<DialogLayer> self(this);
    // A copy: the callback may drop the dialog, and with it the stored callback.
    AnswerCallback callback = _callback;
    if (answer)
        removeFromParent();
    else
        disappearance();
    if (callback)
        callback(answer);
}
