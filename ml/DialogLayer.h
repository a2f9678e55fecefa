#pragma once
// A yes/no window built from a description: the descriptions' callbacks "yes" and "no" answer it. "no"
// plays the dialog's "disappearance" list (or removes it), "yes" removes it at once; then the answer
// callback runs. The back key closes it without an answer. It draws blurred while covered when the
// description sets "useblur".
#include <functional>
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/LayerBlur.h"
#include "ml/LayerExt.h"

class DialogLayer : public LayerExt, public LayerBlur
{
public:
    using AnswerCallback = std::function<void(bool answer)>;

    TD_DECLARE_CREATE(DialogLayer)
    DialogLayer();
    ~DialogLayer() override;

    using LayerExt::init;
    // Applies the description file at `path`.
    bool init(const std::string& path, const AnswerCallback& callback);
    // A new dialog pushed exclusively onto the running scene, which must be a SmartScene.
    static IntrusivePtr<DialogLayer> createAndRun(const std::string& path, const AnswerCallback& callback);

    // "yes", "no"; the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;
    // Closes the dialog, then calls the callback with the answer. The dialog stays alive until it returns.
    void cb_answer(bool answer);

    void accept(engine::NodeVisitor& visitor) override { LayerBlur::visit(visitor); }
    bool drawsOwnSubtree() override { return blurReplacesSubtree(); }

protected:
    bool isBlurActive() override { return !isRunning(); }
    void visitContent(engine::NodeVisitor& visitor) override { LayerExt::accept(visitor); }

private:
    AnswerCallback _callback;
};
