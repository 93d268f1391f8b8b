// How a running game ends: a signal closes it as the close box does, and a main window that
// cannot open ends the start with a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "archive/scrambler.h"
#include "platform/vcl/string_list.h"
#include "program_fixture.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using ProgramEnd = ProgramFolderTest;

int FishkaLines(const std::string& Path) {
    TStringList List;
    List.LoadFromFile(Path);
    int Count = 0;
    for (int i = 0; i < List.Count(); ++i)
        Count += DecodeStr(List.Strings(i)).rfind("Fishka ", 0) == 0;
    return Count;
}

// The built program started in Folder; its pid.
pid_t StartProgram(const std::string& Folder) {
    const pid_t Child = fork();
    if (Child != 0) return Child;
    // Whatever the test runner ignores, the game starts as from a terminal.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    if (chdir(Folder.c_str()) != 0) _exit(126);
    execl("./quillora", "quillora", static_cast<char*>(nullptr));
    _exit(127);
}

// The exit status, 128 + the signal when one ended it, or -1 when it is still running after
// Limit (it is then killed).
int WaitForEnd(pid_t Child, std::chrono::seconds Limit) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    int Status = 0;
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

}  // namespace

TEST_F(ProgramEnd, ASignalInALevelSavesAndEndsAsTheCloseBoxDoes) {
    TDDForm Form;
    Create(Form);
    ASSERT_TRUE(Form.Application.RunPasses(12, 0));
    Form.CmdStartGame();
    const TRect Card = Form.Game.Cards.at(0).Rect;
    const int X = (Card.Left + Card.Right) / 2, Y = (Card.Top + Card.Bottom) / 2;
    Form.FormMouseMove(&Form, 0, X, Y);
    Form.FormMouseUp(&Form, mbLeft, 0, X, Y);
    ASSERT_TRUE(Form.Game.State == 2 || (Form.Game.State == 3 && Form.Game.ReturnState == 2));

    raise(SIGINT);
    // Bounded: a signal that never reaches the loop fails here instead of hanging.
    EXPECT_FALSE(Form.Application.RunPasses(200, 10)) << "the loop went on after SIGINT";
    EXPECT_FALSE(Form.EndedByFailure);
    ASSERT_TRUE(fs::exists(Temp.File("saves/autosave.sav")));
    EXPECT_EQ(FishkaLines(Temp.File("saves/autosave.sav")), int(Form.Fishkas.size()));
    EXPECT_GT(Form.Fishkas.size(), 0u);
}

// A quit during the first-start conversion or the loading ends the start where it stands,
// with no box and nothing half written.
TEST_F(ProgramEnd, AQuitDuringTheStartEndsItAtOnce) {
    for (const bool InConversion : {true, false}) {
        SCOPED_TRACE(InConversion ? "conversion" : "loading");
        for (const auto& Entry : fs::directory_iterator(Temp.Path)) fs::remove_all(Entry.path());
        SetUp();
        WritePlayerFiles();
        testing::internal::CaptureStderr();
        {
            TDDForm Form;
            if (InConversion) raise(SIGTERM);
            Create(Form);
            if (!InConversion) {
                EXPECT_FALSE(Form.Application.Terminated());
                raise(SIGTERM);
                EXPECT_FALSE(Form.Application.RunPasses(5, 0));
                EXPECT_TRUE(Form.FishkaTypes.empty()) << "the loading went on";
                EXPECT_EQ(Form.Interface.CurrentWindow, -1);
            }
            EXPECT_TRUE(Form.Application.Terminated());
            EXPECT_FALSE(Form.EndedByFailure);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fs::exists(Temp.File("temp/GameFF.zxc")), !InConversion);
        for (const auto& Entry : fs::directory_iterator(Temp.Path / "temp"))
            EXPECT_TRUE(Entry.path().extension() == ".zxc") << Entry.path();
        ExpectPlayerFilesKept();
    }
}

TEST_F(ProgramEnd, TheProgramEndsWithStatusZeroOnSIGTERM) {
    fs::copy_file(fs::path(QUILLORA_BUILT_PROGRAM_DIR) / "quillora", Temp.Path / "quillora");
    const pid_t Child = StartProgram(Folder);
    // The working copies are made after the loop's events are running.
    for (int i = 0; i < 600 && !fs::exists(Temp.File("temp/TriSqrFF.zxc")); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(fs::exists(Temp.File("temp/TriSqrFF.zxc")));
    std::this_thread::sleep_for(500ms);
    kill(Child, SIGTERM);
    EXPECT_EQ(WaitForEnd(Child, 30s), 0);
}

TEST_F(ProgramEnd, AMainWindowThatCannotOpenEndsTheStartWithStatusOne) {
    fs::copy_file(fs::path(QUILLORA_BUILT_PROGRAM_DIR) / "quillora", Temp.Path / "quillora");
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const pid_t Child = StartProgram(Folder);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(WaitForEnd(Child, 60s), 1);
}
