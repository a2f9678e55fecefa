/*
 * Runs the engine node's init first; if that fails, the extension's init is skipped.
 */
#include "ml/NodeExt_.h"

bool NodeExt_::init()
{
    return engine::Node::init() && NodeExt::init();
}
