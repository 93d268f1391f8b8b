#include "engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/winapi/registry.h"
#include "shell/dd_form.h"
#include "support/config_home.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

TEST(Log, AppendsLinesAfterTheOldOnes) {
    TempFolder temp;
    AppendLogLine(temp.Path.string(), "debug.log", "Cannot create surface", "");
    EXPECT_EQ(ReadFile(temp.File("debug.log")), "Cannot create surface \r\n");

    // The lines before are kept byte for byte; only an unended last line gets its end.
    WriteFile(temp.File("debug.log"), "old one\nold two");
    AppendLogLine(temp.Path.string(), "debug.log", "first", "a.png");
    AppendLogLine(temp.Path.string(), "debug.log", "second", "b.png");
    EXPECT_EQ(ReadFile(temp.File("debug.log")),
              "old one\nold two\r\nfirst a.png\r\nsecond b.png\r\n");
}

TEST(Log, ALogThatCannotBeWrittenRaisesNothing) {
    TempFolder temp;
    EXPECT_NO_THROW(AppendLogLine(temp.File("no folder"), "debug.log", "lost", ""));
    fs::create_directories(temp.Path / "debug.log");
    EXPECT_NO_THROW(AppendLogLine(temp.Path.string(), "debug.log", "lost", ""));

    WriteFile(temp.File("full.log"), "kept\r\n");
    {
        const FileSizeLimit full(8);
        EXPECT_NO_THROW(AppendLogLine(temp.Path.string(), "full.log", "a longer line", "lost"));
    }
    EXPECT_EQ(ReadFile(temp.File("full.log")), "kept\r\n");
}

TEST(Log, AFailedRegistryWriteIsLoggedAndTheGameGoesOn) {
    TConfigHome home;
    // A file where the registry's folder belongs: nothing can be stored under it.
    WriteFile((home.Folder.Path / "quillora").string(), "in the way");
    TempFolder program;
    TDDForm form;
    form.ProgramFolder = program.Path.string() + "/";
    form.LangCode = "deu";
    EXPECT_NO_THROW(form.SaveLangReg());
    const std::string log = ReadFile(program.File("debug.log"));
    // The reason is the system's: the folder could not be made.
    EXPECT_EQ(log, "Cannot write " + RegistryFileName() + " error=3\r\n");
}
