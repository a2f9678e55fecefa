#pragma once
// Session tokens: 32 bytes from the system's cryptographic random source, as 64 lowercase hex digits.
#include <string>

namespace duel
{
class TokenSource
{
public:
    // A fresh token; empty when the system source fails (the caller refuses the login).
    static std::string next();
};
}  // namespace duel
