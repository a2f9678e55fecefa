#pragma once
// A reference-counted test object that reports its destruction.
#include "engine/base/Ref.h"

namespace td::test
{

class Probe : public engine::Ref
{
public:
    explicit Probe(bool* destroyed = nullptr) : _destroyed(destroyed) {}
    ~Probe() override
    {
        if (_destroyed)
            *_destroyed = true;
    }

private:
    bool* _destroyed;
};

}  // namespace td::test
