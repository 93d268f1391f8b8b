/*
 * Starts the game form over a program folder of the test's own and checks what each start leaves
 * on disk, on the screen and in the log. Create makes the missing working copies in temp/ from the
 * archives in game/ and levels/ before it returns; RunPasses then drives the loading up to the
 * start menu. Tests that need an earlier start let a first form go out of scope and create a
 * second over the same folder. Options, leftovers and damage have to be in place before Create,
 * and a case that ruins the archives fills the folder afresh first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "support/config_home.h"

namespace fs = std::filesystem;

using ProgramRun = ProgramFolderTest;

// The whole way of a first start: the conversion is finished when Create returns, while surfaces,
// cards and menu are there only after the passes of the loop.
TEST_F(ProgramRun, FirstStartConvertsLoadsAndReachesTheStartMenu) {
    WritePlayerFiles();
    TDDForm Form;
    Create(Form);
    ASSERT_FALSE(Form.Application.Terminated());
    EXPECT_TRUE(fs::exists(Temp.File("temp/GameFF.zxc")));
    EXPECT_TRUE(fs::exists(Temp.File("temp/TriSqrFF.zxc")));
    EXPECT_FALSE(Form.Form2->Visible());
    // The bar at its end shows that the conversion ran through; a start that finds its copies
    // leaves it at 0.
    EXPECT_EQ(Form.Form2->ProgressBar1.Position(), 100);
    EXPECT_EQ(Form.Settings.PlayerName, "Ann");

    ASSERT_TRUE(Form.Application.RunPasses(12, 0));
    EXPECT_EQ(Form.Game.State, 0);
    EXPECT_TRUE(Form.Application.OnIdle) << "the posted resume starts the loop";
    EXPECT_GT(Form.GameTicks, 0);
    // At most one tick a pass: 12 passes may give fewer than 12 ticks, never more.
    EXPECT_LE(Form.GameTicks, 12);
    EXPECT_EQ(Form.StartMenuEffectTick, Form.GameTicks + 1);
    EXPECT_EQ(Form.CurrentMusic, "ritm.it");
    EXPECT_FALSE(Form.Game.Cards.empty());
    EXPECT_FALSE(Form.Points.empty());
    EXPECT_FALSE(Form.FishkaTypes.empty());
    EXPECT_FALSE(Form.SoundList.empty());
    for (const char* Name : {"MemorySurface", "MemorySurfaceCopy", "GameStateBackground",
                             "background", "Frag11", "Frag63d"})
        EXPECT_TRUE(SurfaceNamed(Form, Name)) << Name;

    // Full screen: the frame's own cursor at the start position, on a black start menu
    // until its background is composed, and the same frame on the screen.
    const TSurface* Cursor = SurfaceNamed(Form, "MouseCursor");
    const TSurface* Frame = SurfaceNamed(Form, "MemorySurface");
    ASSERT_TRUE(Cursor && Frame);
    EXPECT_EQ(Form.CursorWidth, Cursor->Width);
    // The loop below finds a pixel's alpha at Y * Width + X, which is right only while the alpha
    // rows are as wide as the picture.
    ASSERT_EQ(Cursor->AlphaWidth, Cursor->Width);
    int Checked = 0;
    for (int32_t Y = 0; Y < Cursor->Height; ++Y)
        for (int32_t X = 0; X < Cursor->Width; ++X) {
            // Only fully opaque pixels reach the frame unchanged; a partly transparent one is
            // mixed with what lies beneath and could not be compared directly.
            if (Cursor->Alpha[size_t(Y * Cursor->Width + X)] != 255) continue;
            const uint32_t Want = PixelOf(*Cursor->Surface, X, Y);
            EXPECT_EQ(PixelOf(*Frame->Surface, 200 + X, 200 + Y), Want);
            EXPECT_EQ(PixelOf(*Form.Display.DDPrimary, 200 + X, 200 + Y), Want);
            ++Checked;
        }
    // Without a lower bound, a cursor with no opaque pixel would pass with nothing compared.
    EXPECT_GT(Checked, 10);
    const TSurface* Background = SurfaceNamed(Form, "GameStateBackground");
    ASSERT_TRUE(Background);
    int Composed = 0;
    // The points include the first and the last pixel of an 800 by 600 frame. One that is not
    // black in the background surface is enough, since a picture may well be black at some of
    // them.
    for (const TPoint P : {TPoint{0, 0}, TPoint{10, 10}, TPoint{400, 300}, TPoint{799, 599}}) {
        EXPECT_EQ(PixelOf(*Form.Display.DDPrimary, P.X, P.Y), PixelOf(*Frame->Surface, P.X, P.Y));
        Composed += PixelOf(*Background->Surface, P.X, P.Y) != 0;
    }
    EXPECT_GT(Composed, 0) << "the start menu's background";
    EXPECT_EQ(Form.Interface.CurrentWindow, Form.Interface.IndexOfWindow("StartMenuWindow"));
    EXPECT_FALSE(Form.SurfEngine.Effects.empty()) << "the start-menu effect runs";

    // Later activations never load the game again.
    const size_t Surfaces = Form.SurfEngine.Surfaces.size();
    Form.FormActivate(&Form);
    EXPECT_EQ(Form.SurfEngine.Surfaces.size(), Surfaces);
    ExpectPlayerFilesKept();
}

TEST_F(ProgramRun, SecondStartKeepsTheWorkingCopies) {
    {
        TDDForm First;
        Create(First);
    }
    // Time and bytes are both needed to tell a kept copy from a new one: a copy made again could
    // have the same content, but not the old write time.
    const auto Made = fs::last_write_time(Temp.File("temp/TriSqrFF.zxc"));
    const std::string Bytes = ReadFile(Temp.File("temp/GameFF.zxc"));
    TDDForm Second;
    Create(Second);
    EXPECT_EQ(Second.Form2->ProgressBar1.Position(), 0) << "no conversion ran";
    EXPECT_EQ(fs::last_write_time(Temp.File("temp/TriSqrFF.zxc")), Made);
    EXPECT_EQ(ReadFile(Temp.File("temp/GameFF.zxc")), Bytes);
    ASSERT_TRUE(Second.Application.RunPasses(3, 0));
    EXPECT_TRUE(SurfaceNamed(Second, "MemorySurface"));
}

TEST_F(ProgramRun, WritesKilledBeforeTheirRenameAreSweptAtStart) {
    TConfigHome Home;
    // A child that ends at once gives a process number that was real and is no longer running.
    // _exit keeps it from running the test runner's exit handlers or flushing its buffered output
    // a second time.
    const pid_t Child = fork();
    if (Child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and its number still counts as in use.
    waitpid(Child, nullptr, 0);
    const std::string Killed = ".tmp" + std::to_string(Child);
    fs::create_directories(Temp.Path / "temp");
    fs::create_directories(Home.Folder.Path / "quillora");
    const std::string Registry = (Home.Folder.Path / "quillora" / "registry.ini").string();
    const std::vector<std::string> Leftovers = {
        Temp.File("options.cfg" + Killed), Temp.File("HighScores.dat" + Killed),
        Temp.File("saves/autosave.sav" + Killed), Temp.File("temp/GameFF.zxc" + Killed),
        Registry + Killed};
    for (const std::string& Path : Leftovers) WriteFile(Path, "cut short");
    // This name ends in .tmp with no process number after it, so a sweep that matched .tmp alone
    // would delete a player's file.
    WriteFile(Temp.File("saves/mine.tmp"), "the player's own");

    TDDForm Form;
    Create(Form);
    ASSERT_FALSE(Form.Application.Terminated());
    for (const std::string& Path : Leftovers) EXPECT_FALSE(fs::exists(Path)) << Path;
    EXPECT_TRUE(fs::exists(Temp.File("saves/mine.tmp")));
}

TEST_F(ProgramRun, OnlyTheMissingCopyIsMade) {
    {
        TDDForm First;
        Create(First);
    }
    fs::remove(Temp.File("temp/TriSqrFF.zxc"));
    // Taken after the removal and before the second start, so any rewriting of the copy that is
    // still there would show.
    const auto Kept = fs::last_write_time(Temp.File("temp/GameFF.zxc"));
    TDDForm Second;
    Create(Second);
    EXPECT_TRUE(fs::exists(Temp.File("temp/TriSqrFF.zxc")));
    EXPECT_EQ(fs::last_write_time(Temp.File("temp/GameFF.zxc")), Kept);
}

// Sizes and positions from a hand-edited options.cfg that the desktop cannot hold fall back
// to their defaults: the display is set up and the window is on the screen.
TEST_F(ProgramRun, HandEditedOptionsStartOnTheDesktop) {
    // 2147483647 is the largest 32-bit signed value: adding the window's 800 to it in 32 bits
    // would overflow, so that case also catches a range check done by plain addition.
    for (const char* Options : {"FullScreenMode=1\nScreenWidth=-1\nScreenHeight=0\n",
                                "FullScreenMode=1\nScreenWidth=100000\n",
                                "FullScreenMode=0\nWindowModeX=100000\nWindowModeY=100000\n",
                                "FullScreenMode=0\nWindowModeX=2147483647\n"}) {
        SCOPED_TRACE(Options);
        WriteFile(Temp.File("options.cfg"), std::string("[Options]\n") + Options);
        TDDForm Form;
        Create(Form);
        ASSERT_TRUE(Form.Application.RunPasses(3, 0));
        EXPECT_TRUE(Form.CanCompose());
        EXPECT_EQ(Form.Interface.CurrentWindow, Form.Interface.IndexOfWindow("StartMenuWindow"));
        if (Form.Settings.FullScreenMode == 1) continue;
        EXPECT_GE(Form.Left(), 0);
        EXPECT_GE(Form.Top(), 0);
        // The whole 800 by 600 window has to fit, not just its corner: on a desktop 1920 wide,
        // Left may be 1120 at most.
        EXPECT_LE(Form.Left() + 800, Form.Settings.DesktopWidth);
        EXPECT_LE(Form.Top() + 600, Form.Settings.DesktopHeight);
    }
}

namespace {

// One bit of a member's bytes flipped in place.
void FlipBitOfMember(const std::string& Path, const std::string& Name) {
    // The position is worked out in an inner block, so the archive object is gone before the file
    // is read and rewritten.
    int64_t At = 0;
    {
        TFileFolder Folder(Path);
        const TDirEntry& Entry = Folder.Dir().at(size_t(Folder.IndexOf(Name)));
        // The middle byte of the member, counted from the start of the file: data from 100, offset
        // 40 and size 10 give 100 + 40 + 5 = 145.
        At = Folder.DataStart() + Entry.Offset + Entry.Size / 2;
    }
    std::string Bytes = ReadFile(Path);
    // An exclusive or with one set bit always changes the byte, 0x41 to 0x51 for example, and
    // leaves the file's length as it was, so the size alone cannot give the damage away.
    Bytes.at(size_t(At)) ^= 0x10;
    WriteFile(Path, Bytes);
}

}  // namespace

// A working copy that was cut short or changed is made again from its shipped archive, with
// a line in the log, and the game starts.
TEST_F(ProgramRun, ADamagedWorkingCopyIsMadeAgain) {
    {
        TDDForm First;
        Create(First);
    }
    // The good bytes are read before anything is spoiled. The cases cut their short copies from
    // them, and every restored copy is compared with them.
    const std::string Game = ReadFile(Temp.File("temp/GameFF.zxc"));
    const std::string Levels = ReadFile(Temp.File("temp/TriSqrFF.zxc"));
    struct Case {
        const char* What;
        const char* Copy;
        std::function<void(const std::string&)> Spoil;
    };
    const Case Cases[] = {
        {"cut in half", "temp/TriSqrFF.zxc",
         [&](const std::string& P) { WriteFile(P, Levels.substr(0, Levels.size() / 2)); }},
        {"a bit flipped in a text", "temp/TriSqrFF.zxc",
         [](const std::string& P) { FlipBitOfMember(P, "levels.dat"); }},
        {"a bit flipped in a joined picture", "temp/TriSqrFF.zxc",
         [](const std::string& P) { FlipBitOfMember(P, "Frag11.PNG"); }},
        {"cut by one byte", "temp/GameFF.zxc",
         [&](const std::string& P) { WriteFile(P, Game.substr(0, Game.size() - 1)); }},
    };
    // The cases share one folder: each relies on the one before having ended with both copies
    // whole again.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // The log is removed first so that the count of exactly one line holds for this case
        // alone.
        fs::remove(Temp.File("debug.log"));
        C.Spoil(Temp.File(C.Copy));
        TDDForm Form;
        Create(Form);
        ASSERT_TRUE(Form.Application.RunPasses(3, 0));
        EXPECT_EQ(Form.Interface.CurrentWindow, Form.Interface.IndexOfWindow("StartMenuWindow"));
        EXPECT_EQ(ReadFile(Temp.File("temp/GameFF.zxc")), Game);
        EXPECT_EQ(ReadFile(Temp.File("temp/TriSqrFF.zxc")), Levels);
        const std::string Log = ReadFile(Temp.File("debug.log"));
        EXPECT_NE(Log.find("Damaged working copy made again:"), std::string::npos) << Log;
        EXPECT_NE(Log.find(fs::path(C.Copy).filename().string()), std::string::npos) << Log;
        EXPECT_EQ(std::count(Log.begin(), Log.end(), '\n'), 1) << Log;
    }
}

namespace {

// The level archive again, with one member's text replaced.
void ReplaceMember(const std::string& Path, const std::string& Name, const std::string& Text) {
    // Members are copied in directory order into a second archive beside the first, which takes
    // the old name only once it is saved.
    TFileFolder Source(Path);
    TFileFolder Copy = TFileFolder::CreateNew(Path + ".new");
    for (const TDirEntry& Entry : Source.Dir()) {
        if (Entry.Name != Name) {
            Copy.AddFile(Entry.Name, 0, Source.Member(Entry.Name));
            continue;
        }
        TMemoryStream Stream;
        Stream.Write(Text.data(), int32_t(Text.size()));
        Copy.AddFile(Entry.Name, 0, Stream);
    }
    Copy.Save();
    fs::rename(Path + ".new", Path);
}

}  // namespace

// Each failure shows its text, ends the program and leaves the player's files alone.
TEST_F(ProgramRun, AFailedStartOrLoadEndsWithItsText) {
    // Text is looked for as a part of the error output, so the start of a message is enough.
    struct Case {
        const char* What;
        std::function<void(ProgramFolderTest&)> Spoil;
        std::string Text;
        bool StartFails;  // before the window is shown
    };
    const Case Cases[] = {
        {"damaged working copy and shipped archive",
         [](ProgramFolderTest& T) {
             fs::create_directories(T.Temp.Path / "temp");
             fs::copy_file(T.Temp.Path / "game" / "GameFF.zxc",
                           T.Temp.Path / "temp" / "GameFF.zxc");
             // With the working copy and the shipped archive both overwritten, there is nothing to
             // make the copy again from. Both files exist, though, so Create succeeds and the
             // failure comes with the loading.
             WriteFile(T.Temp.File("temp/TriSqrFF.zxc"), std::string(300, 'x'));
             WriteFile(T.Temp.File("levels/TriSqrFF.zxc"), std::string(300, 'x'));
         },
         "Cannot load file (wrong file name)", false},
        {"missing shipped archive",
         [](ProgramFolderTest& T) { fs::remove(T.Temp.Path / "levels" / "TriSqrFF.zxc"); },
         "Can not find file ", true},
        {"malformed data file",
         [](ProgramFolderTest& T) {
             // The conversion does not trip over the bad number; it is met when the text is read
             // during the loading, so StartFails is false here too.
             ReplaceMember(T.Temp.File("levels/TriSqrFF.zxc"), "levels.dat",
                           "[mapsize] 6 four\r\n");
         },
         "'four' is not a valid integer value", false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        // The case before has ruined the archives and left working copies behind. Emptying the
        // folder and calling SetUp again gives each case fresh ones, and only then may Spoil touch
        // them.
        for (const auto& Entry : fs::directory_iterator(Temp.Path)) fs::remove_all(Entry.path());
        SetUp();
        C.Spoil(*this);
        WritePlayerFiles();
        testing::internal::CaptureStderr();
        {
            // The form lives inside the capture, so whatever its destructor prints is caught as
            // well.
            TDDForm Form;
            Create(Form);
            EXPECT_EQ(Form.Application.Terminated(), C.StartFails);
            if (!C.StartFails) {
                // Only a start that got through Create has a loop to run; its passes must end
                // early, with the failure.
                EXPECT_FALSE(Form.Application.RunPasses(5, 0));
            }
            EXPECT_TRUE(Form.Application.Terminated());
            EXPECT_TRUE(Form.EndedByFailure);
            EXPECT_FALSE(Form.Application.OnIdle);
            EXPECT_FALSE(Form.CanCompose() && Form.FrameCounter > 0) << "no frame after it";
        }
        const std::string Err = testing::internal::GetCapturedStderr();
        EXPECT_NE(Err.find(C.Text), std::string::npos) << Err;
        ExpectPlayerFilesKept();
    }
}
