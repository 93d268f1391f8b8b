/*
 * Runs the writer program under strace, which kills it or fails one of its system calls, and
 * checks that the player file on disk is either entirely old or entirely new. Each kind of file
 * meets each fault. A clean run in one folder gives the new content to compare with; the faulty
 * run then starts from the same old content in a second folder. Temporaries must be gone too,
 * after the sweep when the writer was killed and without it when it only failed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/winapi/atomic_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct TPlayerFile {
    const char* Kind;  // the writer's argument
    const char* Path;  // under the program folder
    bool Log;          // appended to, and never raises
};

const TPlayerFile PlayerFiles[] = {
    {"save", "saves/game.sav", false},   {"autosave", "saves/autosave.sav", false},
    {"scores", "HighScores.dat", false}, {"options", "options.cfg", false},
    {"log", "debug.log", true},
};

struct TFault {
    const char* Name;
    const char* Inject;  // strace's -e inject= argument
    bool Kills;
};

// The when number counts calls of that one kind, so a writer that makes a single write does not
// meet the fault set for its second. It then finishes as usual and the test accepts the new file.
const TFault Faults[] = {
    {"KillAtFirstWrite", "write:signal=KILL:when=1", true},
    {"DiskFullAtFirstWrite", "write:error=ENOSPC:when=1", false},
    {"DiskErrorAtSync", "fsync:error=EIO:when=1", false},
    {"KillAtSecondWrite", "write:signal=KILL:when=2", true},
    {"KillAtRename", "rename:signal=KILL:when=1", true},
};

// The exit status of a shell command, 128 + the signal when a signal ended it.
int RunCommand(const std::string& Command) {
    // A shell that outlives a killed child exits with 128 plus the signal itself, 137 for KILL, so
    // both ways of learning of the death give the same number.
    const int Status = std::system((Command + " >/dev/null 2>&1").c_str());
    if (WIFEXITED(Status)) return WEXITSTATUS(Status);
    return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : -1;
}

// A program folder holding the earlier version of the file.
std::string Prepare(const TempFolder& Dir, const TPlayerFile& File, const std::string& Old) {
    fs::create_directories(Dir.Path / "saves");
    WriteFile(Dir.File(File.Path), Old);
    return Dir.Path.string();
}

// Every entry of the program folder and its saves folder but the file itself.
std::vector<std::string> Strays(const TempFolder& Dir, const TPlayerFile& File) {
    std::vector<std::string> Names;
    for (const fs::path& Folder : {Dir.Path, Dir.Path / "saves"})
        for (const auto& Entry : fs::directory_iterator(Folder))
            if (Entry.path() != fs::path(Dir.File(File.Path)) && Entry.path().filename() != "saves")
                Names.push_back(Entry.path().lexically_relative(Dir.Path).string());
    return Names;
}

// googletest finds these by argument-dependent lookup, so they stay in the namespace of their
// types; failures then name the case instead of dumping its bytes.
void PrintTo(const TPlayerFile& File, std::ostream* Out) { *Out << File.Kind; }
void PrintTo(const TFault& Fault, std::ostream* Out) { *Out << Fault.Name; }

class PlayerFileFault : public testing::TestWithParam<std::tuple<TPlayerFile, TFault>> {};

}  // namespace

TEST_P(PlayerFileFault, LeavesTheOldFileOrTheWholeNewOne) {
    const auto& [File, Fault] = GetParam();
    if (fs::path(QUILLORA_STRACE).filename() != "strace") GTEST_SKIP() << "strace is missing";
    const std::string Old =
        File.Log ? "Earlier line \r\n" : "[Options]\r\nPlayerName=Ann\r\n" + std::string(300, 'o');
    const std::string Writer = std::string(QUILLORA_FILE_WRITER) + " ";

    TempFolder Clean;
    ASSERT_EQ(RunCommand(Writer + Prepare(Clean, File, Old) + " " + File.Kind), 0);
    const std::string New = ReadFile(Clean.File(File.Path));
    // Equal contents would make a failed write look like a finished one below.
    ASSERT_NE(New, Old);

    TempFolder Faulty;
    const std::string Folder = Prepare(Faulty, File, Old);
    const int Status =
        RunCommand(std::string(QUILLORA_STRACE) + " -f -qq -o /dev/null -e inject=" + Fault.Inject +
                   " " + Writer + Folder + " " + File.Kind);
    const std::string Now = ReadFile(Faulty.File(File.Path));
    EXPECT_TRUE(Now == Old || Now == New)
        << Now.size() << " bytes, neither the old " << Old.size() << " nor the new " << New.size();
    if (Fault.Kills) {
        // What the killed writer left is swept at the next start.
        RemoveLeftoverTemporaries(Folder);
        RemoveLeftoverTemporaries(Folder + "/saves");
        EXPECT_EQ(Strays(Faulty, File), std::vector<std::string>{});
        return;
    }
    // A writer that failed says so, except the log, which never stops the game.
    const bool Failed = Now == Old;
    // Unchanged content is what tells a failure: a fault that was not reached leaves the new file
    // and must exit with 0.
    EXPECT_EQ(Status, Failed && !File.Log ? 3 : 0);
    EXPECT_EQ(Strays(Faulty, File), std::vector<std::string>{}) << "a failed write left files";
}

INSTANTIATE_TEST_SUITE_P(, PlayerFileFault,
                         testing::Combine(testing::ValuesIn(PlayerFiles),
                                          testing::ValuesIn(Faults)),
                         [](const testing::TestParamInfo<PlayerFileFault::ParamType>& Info) {
                             std::string Kind = std::get<0>(Info.param).Kind;
                             // Kind starts with a lowercase ASCII letter, so "save" with the first
                             // fault gives SaveKillAtFirstWrite.
                             Kind[0] = char(Kind[0] - 'a' + 'A');
                             return Kind + std::get<1>(Info.param).Name;
                         });
