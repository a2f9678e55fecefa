#pragma once
// Run-time assertions for broken invariants. The message is the failing condition and the source path
// without extension, e.g. "ptr != nullptr (ml/IntrusivePtr)". The program stops.
namespace engine
{
[[noreturn]] void assertionFailed(const char* condition, const char* file);
}

#define TD_ASSERT(cond)                                   \
    do                                                    \
    {                                                     \
        if (!(cond))                                      \
            ::engine::assertionFailed(#cond, __FILE__);   \
    } while (0)
