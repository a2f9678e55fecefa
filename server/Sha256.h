#pragma once
// SHA-256 of a text, as 64 lowercase hex digits: device keys are stored only in this form.
#include <string>
#include <string_view>

namespace duel
{
class Sha256
{
public:
    static std::string hex(std::string_view data);
};
}  // namespace duel
