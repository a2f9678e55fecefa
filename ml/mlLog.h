#pragma once
// A nested debug log: lines are indented by "| " once per open scope.
#include <string>
#include <vector>

#include "ml/Singlton.h"

class mlLog : public Singlton<mlLog>
{
public:
    // Opens a scope and says name + ": pushed".
    void push(const std::string& name);
    // Says the innermost name + ": poped" and closes that scope; does nothing when none is open.
    void pop();
    void say(const std::string& text) const;

private:
    std::vector<std::string> _scopes;
};
