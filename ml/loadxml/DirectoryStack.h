#pragma once
// The node extensions whose descriptions are being applied, innermost last. Each entry keeps its node
// alive while it is on the stack. "callback" values are resolved through it, so a button inside a
// dialog's description reaches the dialog's callbacks first and those of the enclosing screens after.
#include <cstddef>
#include <string>

#include "ml/NodeExt.h"

namespace xmlLoader
{
void bookDirectory(NodeExt* extension);
// Removes the innermost entry of the extension; nothing when it is not on the stack.
void unbookDirectory(NodeExt* extension);
// The first callable answer to get_callback_by_description, asking from the innermost extension
// outwards; empty when none knows the description.
NodeExt::Callback callbackByDescription(const std::string& description);
// Entries on the stack (0 between loads).
size_t directoryDepth();
}  // namespace xmlLoader
