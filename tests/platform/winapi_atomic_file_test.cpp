/*
 * Checks that a file is replaced as a whole or left as it was. The new bytes go to a temporary
 * beside the target, named after it with a .tmp mark and the writing process's number, and take
 * the target's place only on commit. Tests force failures at different stages and then look for
 * both the old content and stray temporaries. The sweep tests rely on the process number in the
 * name: a temporary may go only when that process has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/winapi/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using ::testing::IsEmpty;

namespace {

// The number of a process that has ended.
long EndedPid() {
    const pid_t Child = fork();
    if (Child == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process number and could pass for a
    // running one.
    waitpid(Child, nullptr, 0);
    return Child;
}

}  // namespace

TEST(AtomicFile, ReplacesOrMakesTheWholeFile) {
    // The sizes grow, shrink and fall to zero: 5000 old bytes replaced by 5 must leave no tail of
    // the old content.
    const struct {
        const char* Name;
        bool Exists;
        std::string Old, New;
    } Cases[] = {
        {"made", false, "", "new bytes\r\n"},
        {"longer", true, "old", "new and longer"},
        {"shorter", true, std::string(5000, 'o'), "short"},
        {"emptied", true, "old", ""},
    };
    for (const auto& C : Cases) {
        TempFolder Temp;
        const std::string Path = Temp.File("file.dat");
        if (C.Exists) WriteFile(Path, C.Old);
        ReplaceFile(Path, C.New.data(), C.New.size());
        EXPECT_EQ(ReadFile(Path), C.New) << C.Name;
        EXPECT_THAT(LeftoversBeside(Path), IsEmpty()) << C.Name;
    }
}

// However long the file's name, its temporary fits a folder entry, cut only between whole
// characters, and is swept like any other.
TEST(AtomicFile, ANameAtTheLimitStillHasRoomForItsTemporary) {
    TempFolder Temp;
    const long Ended = EndedPid();
    const std::string Sharp = "\xC3\x9F";  // two bytes in UTF-8
    // The names are 249, 255 and 252 bytes long, so adding even a short mark and process number to
    // them would pass the 255 bytes a folder entry may hold. In the third, the two-byte characters
    // start at byte 241, around where the cut has to fall.
    for (const std::string& Name : {std::string(245, 'a') + ".sav", std::string(251, 'b') + ".sav",
                                    std::string(241, 'c') + Sharp + Sharp + Sharp + "d.sav"}) {
        const std::string Path = Temp.File(Name);
        WriteFile(Path, "old");
        ReplaceFile(Path, "new", 3);
        EXPECT_EQ(ReadFile(Path), "new") << Name.size();
        EXPECT_FALSE(fs::exists(TemporaryNameOf(Path, getpid()))) << Name.size();

        const std::string Left = fs::path(TemporaryNameOf(Path, Ended)).filename().string();
        EXPECT_LE(Left.size(), 255u);
        // The cut may take only the end of the name; its first 240 bytes have to survive.
        EXPECT_EQ(Left.substr(0, 240), Name.substr(0, 240));
        // A byte of the form 110xxxxx opens a two-byte character. Sharp's first byte is 0xC3, and
        // 0xC3 & 0xE0 is 0xC0, so finding it right before the mark would mean its second byte was
        // cut off.
        EXPECT_NE(static_cast<unsigned char>(Left[Left.find(".tmp") - 1]) & 0xE0, 0xC0)
            << "no character is cut in two";
        // Carries the number of an ended process, so the sweep has to recognise even the shortened
        // name as a leftover.
        WriteFile(Temp.File(Left), "left by a kill");
        RemoveLeftoverTemporaries(Temp.Path.string());
        EXPECT_FALSE(fs::exists(Temp.File(Left))) << Name.size();
    }
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndRemovesItsTemporary) {
    const std::string Data(4096, 'n');
    const struct {
        const char* Name;
        const char* File;  // under the folder
        bool DiskFull;
        std::function<void(const TempFolder&)> Prepare;
        EFileReplace::TStage Stage;
    } Cases[] = {
        {"missing folder", "none/file.dat", false, [](const TempFolder&) {}, EFileReplace::Create},
        {"full disk", "file.dat", true, [](const TempFolder&) {}, EFileReplace::Write},
        {"a folder in the way", "file.dat", false,
         [](const TempFolder& T) {
             fs::remove(T.File("file.dat"));
             // A folder that is not empty cannot be replaced by renaming a file over it, so this
             // fails only after the temporary has been made.
             fs::create_directories(T.Path / "file.dat" / "inside");
         },
         EFileReplace::Write},
    };
    for (const auto& C : Cases) {
        TempFolder Temp;
        const std::string Path = Temp.File(C.File);
        WriteFile(Temp.File("file.dat"), "old");
        C.Prepare(Temp);
        try {
            // The 4096 bytes of Data pass the 1024-byte limit part way through. The limit ends
            // with the try block, so the checks after it run without it.
            const FileSizeLimit Full(C.DiskFull ? 1024 : RLIM_INFINITY);
            ReplaceFile(Path, Data.data(), Data.size());
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EFileReplace& E) {
            EXPECT_EQ(E.Stage, C.Stage) << C.Name;
        }
        // Only the full disk case still has a regular file at Path: the first case never had one
        // there and the third has a folder.
        if (fs::is_regular_file(Path)) {
            EXPECT_EQ(ReadFile(Path), "old") << C.Name;
        }
        EXPECT_THAT(LeftoversBeside(Temp.File("file.dat")), IsEmpty()) << C.Name;
    }
}

TEST(AtomicFile, TheReplacementKeepsTheFilesPermissions) {
    TempFolder Temp;
    const std::string Path = Temp.File("registry.ini");
    WriteFile(Path, "old");
    // The new content arrives in a different file, so the owner-only mode has to be carried over
    // to it or a private file could become readable by others.
    fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write);
    ReplaceFile(Path, "new", 3);
    EXPECT_EQ(fs::status(Path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFile, AWriteNeverCommittedLeavesTheOldFile) {
    TempFolder Temp;
    const std::string Path = Temp.File("file.dat");
    WriteFile(Path, "old");
    {
        // The inner block ends the object's life without a commit, which has to discard the
        // temporary.
        TAtomicFile File(Path);
        File.Write("new", 3);
        EXPECT_EQ(ReadFile(Path), "old") << "nothing shows before the commit";
    }
    EXPECT_EQ(ReadFile(Path), "old");
    EXPECT_THAT(LeftoversBeside(Path), IsEmpty());
}

TEST(AtomicFile, LeftoverTemporariesOfEndedProcessesAreSwept) {
    TempFolder Temp;
    const long Ended = EndedPid();
    const std::string Dead = ".tmp" + std::to_string(Ended);
    // The last mark in a name decides, and the digits after it must run to the end without a
    // leading zero. So "a b.sav.tmp1.tmp" plus the ended number goes, while "x.tmp12a" and
    // "x.tmp0" plus that number stay.
    const struct {
        std::string Name;
        bool Removed;
    } Cases[] = {
        {"autosave.sav" + Dead, true},
        {"registry.ini" + Dead, true},
        {"a b.sav.tmp1.tmp" + std::to_string(Ended), true},
        {"mine.sav.tmp" + std::to_string(getpid()), false},  // a process that runs
        {"x.tmp", false},
        {"x.tmp12a", false},
        {"x.tmp0" + std::to_string(Ended), false},
        {Dead, false},  // no name before the mark
        {"keep.sav", false},
    };
    for (const auto& C : Cases) WriteFile(Temp.File(C.Name), "x");
    // Its name matches a leftover's, but the sweep takes only files.
    fs::create_directories(Temp.Path / ("folder" + Dead));

    RemoveLeftoverTemporaries(Temp.Path.string());
    // The file must exist exactly when Removed is false, hence the test for inequality.
    for (const auto& C : Cases) EXPECT_NE(fs::exists(Temp.File(C.Name)), C.Removed) << C.Name;
    EXPECT_TRUE(fs::is_directory(Temp.Path / ("folder" + Dead)));
    RemoveLeftoverTemporaries(Temp.File("no such folder"));  // nothing to sweep, no error
}
