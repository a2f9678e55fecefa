#pragma once
// The stage the harnesses share in one process: a scratch folder searched before the shipped resources,
// a headless director running a scene of its own, and the log silenced (TD_FUZZ_LOG=1 shows it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/node/Scene.h"

namespace td::fuzz
{

class FuzzWorld
{
public:
    static FuzzWorld& get();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // Writes the bytes to a file below the scratch folder (made with its folders); returns its full path.
    std::string write(const std::string& relative, const uint8_t* data, size_t size) const;
    const std::string& scratch() const { return _scratch; }
    // The scene the harness adds its nodes to: the world's own, run again when an input replaced it
    // (which steps a frame and so drains the autorelease pool: ask for it before making nodes).
    engine::Scene* scene();
    // Runs frames of 1/60 s through the director, then drains the autorelease pool.
    void step(int frames);
    // Empties the scratch folder's writable part and drains the pool: nothing of one input reaches the next.
    void endInput();

private:
    FuzzWorld();
    ~FuzzWorld();

    std::string _scratch;
    engine::RefPtr<engine::Scene> _scene;
};

}  // namespace td::fuzz
