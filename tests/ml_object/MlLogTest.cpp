/*
 * Checks that a log line carries one bar per open scope: push indents before printing, pop prints
 * before stepping back, and a pop without an open scope prints nothing.
 */
#include "ml/mlLog.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

TEST(mlLog, IndentsOncePerOpenScope)
{
    mlLog::reset();
    td::test::LogCapture log;
    mlLog& nested = mlLog::shared();
    nested.say("top");
    nested.push("load");
    nested.push("children");
    nested.say("node");
    nested.pop();
    nested.pop();
    nested.pop();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{": top", ": | load: pushed", ": | | children: pushed",
                                                     ": | | node", ": | | children: poped", ": | load: poped"}));
    mlLog::reset();
}
