/*
 * Exercises the file helpers and the text conversion between UTF-8 and Windows-1252. The file
 * tests share a fixture that makes a new folder before each test and deletes it with its content
 * afterwards, so they can use the same names without meeting each other's files. The code page
 * test needs no folder and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/winapi/code_page.h"
#include "platform/winapi/files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Pattern = (fs::temp_directory_path() / "quillora-files-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and Folder
        // can be set only after the call.
        ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
        Folder = Pattern;
    }
    void TearDown() override { fs::remove_all(Folder); }
    // The temporary stream closes at the end of the statement, so the file is complete when Touch
    // returns.
    void Touch(const std::string& Name) { std::ofstream(Folder / Name) << "x"; }

    fs::path Folder;
};

TEST_F(FilesTest, GameNamesBecomePlatformPaths) {
    EXPECT_EQ(GamePath("/opt/quillora/", "temp\\GameFF.zxc"), "/opt/quillora/temp/GameFF.zxc");
    // The folder may come with or without its final slash; the result has exactly one.
    EXPECT_EQ(GamePath("/opt/quillora", "saves\\autosave.sav"), "/opt/quillora/saves/autosave.sav");
    const std::string Program = ProgramFolderPath();
    EXPECT_EQ(Program.back(), '/');
    EXPECT_TRUE(DirectoryExists(Program));
}

TEST_F(FilesTest, DeleteRemovesRegularFilesOnly) {
    Touch("one.sav");
    fs::create_directory(Folder / "two.sav");
    EXPECT_TRUE(DeleteFile((Folder / "one.sav").string()));
    EXPECT_FALSE(FileExists((Folder / "one.sav").string()));
    EXPECT_FALSE(DeleteFile((Folder / "two.sav").string()));
    EXPECT_TRUE(DirectoryExists((Folder / "two.sav").string()));
    EXPECT_FALSE(FileExists((Folder / "two.sav").string()));
    EXPECT_FALSE(DeleteFile((Folder / "none.sav").string()));
}

TEST_F(FilesTest, ListingHoldsMatchingFilesSortedWithoutRegardToCase) {
    for (const char* Name : {"beta.sav", "Alpha.SAV", "alpha2.sav", "gamma.txt", "Zed.sav"})
        Touch(Name);
    fs::create_directory(Folder / "folder.sav");
    // Byte order would put Zed.sav before alpha2.sav. With case ignored, Alpha.SAV comes before
    // alpha2.sav because '.' sorts before '2'. The folder with a matching ending is left out.
    EXPECT_EQ(ListFiles(Folder.string(), ".sav"),
              (std::vector<std::string>{"Alpha.SAV", "alpha2.sav", "beta.sav", "Zed.sav"}));
    EXPECT_TRUE(ListFiles((Folder / "missing").string(), ".sav").empty());
}

TEST_F(FilesTest, ForceDirectoriesMakesEveryLevel) {
    const std::string Deep = GamePath(Folder.string(), "a\\b\\c");
    EXPECT_TRUE(ForceDirectories(Deep));
    EXPECT_TRUE(DirectoryExists(Deep));
    Touch("file");
    // A regular file stands where a parent folder is needed, so no level can be made below it.
    EXPECT_FALSE(ForceDirectories((Folder / "file" / "sub").string()));
}

TEST(CodePage, ConvertsBothWaysAndDropsWhatTheCodePageLacks) {
    // Three characters of two, three and two bytes become one byte each: E4, 80 and 9C.
    EXPECT_EQ(Utf8ToWindows1252("\xC3\xA4\xE2\x82\xAC\xC5\x93 ok"), "\xE4\x80\x9C ok");
    // The literal is split because b and c are hex digits and would be taken into the escape
    // before them.
    EXPECT_EQ(Utf8ToWindows1252("a\xE4\xB8\xAD"
                                "b\xF0\x9F\x98\x80"
                                "c"),
              "abc");
    EXPECT_EQ(Utf8ToWindows1252("\xC3"), "");      // cut short
    EXPECT_EQ(Utf8ToWindows1252("\x80x"), "x");    // stray continuation byte
    EXPECT_EQ(Utf8ToWindows1252("\xC2\x81"), "");  // control character the page has no byte for
    // Bytes 1 to 255 without the five that have no character in the page, which leaves 250 to
    // convert there and back.
    const std::string All = [] {
        std::string S;
        for (int B = 1; B < 256; ++B)
            if (B != 0x81 && B != 0x8D && B != 0x8F && B != 0x90 && B != 0x9D)
                S += static_cast<char>(B);
        return S;
    }();
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(All)), All);
}

}  // namespace
