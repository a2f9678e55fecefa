/*
 * Keeps a stack of scope names and indents by its depth; pop speaks before removing, so a scope's
 * two lines align.
 */
#include "ml/mlLog.h"

#include "engine/base/Log.h"

void mlLog::push(const std::string& name)
{
    _scopes.push_back(name);
    say(name + ": pushed");
}

void mlLog::pop()
{
    if (_scopes.empty())
        return;
    say(_scopes.back() + ": poped");
    _scopes.pop_back();
}

void mlLog::say(const std::string& text) const
{
    std::string line = ": ";
    for (size_t i = 0; i < _scopes.size(); ++i)
        line += "| ";
    engine::logLine(line + text);
}
