#pragma once
// The frame animations of "Animate" action texts, kept for the whole run by frame specification:
//   [folder:units::,frames:walk1.png,walk2.png]   the frames folder + name, in order
//   [folder:units::,indexes:walk.png,1:12]        walk01.png … walk12.png, the registered ones only
// An index item is one integer or a range a:b (counting down when b < a); every index is padded with
// "0" to the longest index item as written. The folder part is optional.
#include <map>
#include <string>
#include <vector>

#include "engine/sprite/Animation.h"
#include "ml/IntrusivePtr.h"
#include "ml/Singlton.h"

class FrameAnimations : public Singlton<FrameAnimations>
{
public:
    // A new autoreleased copy of the specification's animation, its frames sharing `duration`. Null
    // (logged) for a specification with neither "frames:" nor "indexes:", or an "indexes:" list of
    // fewer than two items. An animation without frames (its sheet not loaded yet) is not kept.
    engine::Animation* animation(const std::string& specification, float duration);

private:
    // False (logged) when the specification is malformed.
    static bool frameNames(const std::string& specification, std::vector<std::string>& names);
    static bool indexedNames(const std::string& specification, const std::string& folder,
                             const std::string& list, std::vector<std::string>& names);

    std::map<std::string, IntrusivePtr<engine::Animation>> _animations;
};
