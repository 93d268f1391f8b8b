/*
 * Checks the exact bytes of the log file, line ends included, after lines are appended to it.
 */
#include "shell/log.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

TEST(Log, AppendsLinesAfterTheOldOnes) {
    TempFolder temp;
    AppendLogLine(temp.Path.string(), "debug.log", "Cannot create surface", "");
    EXPECT_EQ(ReadFile(temp.File("debug.log")), "Cannot create surface \r\n");

    // Bare line feeds become CR LF, and the unfinished last line is ended before the new one.
    WriteFile(temp.File("debug.log"), "old one\nold two");
    AppendLogLine(temp.Path.string(), "debug.log", "first", "a.png");
    AppendLogLine(temp.Path.string(), "debug.log", "second", "b.png");
    EXPECT_EQ(ReadFile(temp.File("debug.log")),
              "old one\r\nold two\r\nfirst a.png\r\nsecond b.png\r\n");
}
