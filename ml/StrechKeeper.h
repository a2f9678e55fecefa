#pragma once
// A node that keeps the stretch rule last applied to it, to apply it again when its content changes.
#include "ml/Strech.h"

class StrechKeeper
{
public:
    virtual ~StrechKeeper() = default;
    // Called by strechNode after it has scaled the node.
    virtual void keepStrech(const Strech& strech) = 0;
};
