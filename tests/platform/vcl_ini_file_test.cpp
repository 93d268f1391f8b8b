/*
 * Reads and writes small settings files in a temporary folder through TIniFile. Values are looked
 * up by section and name with a default to fall back on, and writes stay in memory until
 * UpdateFile puts them on disk together. The last test makes that step fail and checks that the
 * old file survives.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/errors.h"
#include "platform/vcl/ini_file.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

TEST(IniFile, ReadsValuesWithDefaults) {
    TempFolder temp;
    WriteFile(temp.File("o.cfg"),
              "[Options]\r\nWidth=1024\r\nHex=$10\r\nBad=12a\r\nName=Anna Maria\r\nOn=1\r\n"
              "Off=0\r\nTwo=2\r\n[game]\r\nspeed=-3\r\n");
    const TIniFile ini(temp.File("o.cfg"));
    EXPECT_EQ(ini.ReadInteger("Options", "Width", 7), 1024);
    EXPECT_EQ(ini.ReadInteger("Options", "Hex", 7), 16);
    // A value must be a number as a whole: "12a" gives the default 7, not 12, while "$10" above is
    // hexadecimal for 16.
    EXPECT_EQ(ini.ReadInteger("Options", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Options", "Name", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Options", "Missing", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Game", "Speed", 7), -3);  // names ignore letter case
    EXPECT_EQ(ini.ReadString("Options", "Name", "x"), "Anna Maria");
    EXPECT_EQ(ini.ReadString("Nowhere", "Name", "x"), "x");
    // Each default is the opposite of the expected answer, so a value that was not found would
    // fail. Two=2 shows that numbers other than 1 also count as true.
    EXPECT_TRUE(ini.ReadBool("Options", "On", false));
    EXPECT_FALSE(ini.ReadBool("Options", "Off", true));
    EXPECT_TRUE(ini.ReadBool("Options", "Two", false));
    EXPECT_TRUE(ini.ReadBool("Options", "Missing", true));
}

TEST(IniFile, MissingFileReadsAsEmpty) {
    TempFolder temp;
    const TIniFile ini(temp.File("none.cfg"));
    EXPECT_EQ(ini.ReadInteger("Options", "Width", 800), 800);
    EXPECT_FALSE(std::filesystem::exists(temp.File("none.cfg")));
}

TEST(IniFile, WritesReachTheFileTogetherOnUpdate) {
    TempFolder temp;
    const std::string path = temp.File("o.cfg");
    WriteFile(path, "[Options]\nKeep=5\n");
    TIniFile ini(path);
    // The byte EB alone is not valid UTF-8, so this also checks that text is stored byte for byte.
    ini.WriteString("Options", "PlayerName", "Zo\xEB");
    ini.WriteInteger("Options", "Volume", 3);
    ini.WriteBool("Game", "Flag", false);
    EXPECT_EQ(ReadFile(path), "[Options]\nKeep=5\n") << "nothing before the update";
    ini.UpdateFile();

    const TIniFile fresh(path);
    EXPECT_EQ(fresh.ReadString("Options", "PlayerName", ""), "Zo\xEB");
    EXPECT_EQ(fresh.ReadInteger("Options", "Keep", 0), 5);
    EXPECT_EQ(fresh.ReadInteger("Options", "Volume", 0), 3);
    // The flag is stored as the number 0; the default 9 tells a stored 0 from a missing name.
    EXPECT_EQ(fresh.ReadInteger("Game", "Flag", 9), 0);
    EXPECT_NE(ReadFile(path).find("Volume=3"), std::string::npos);
    // One entry in the folder means that saving left no helper file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path), {}), 1);
}

TEST(IniFile, UnwritableFileRaisesAndKeepsTheOldOne) {
    TempFolder temp;
    TIniFile missing(temp.File("no/such/o.cfg"));
    missing.WriteInteger("Options", "A", 1);
    EXPECT_THROW(missing.UpdateFile(), Exception);

    const std::string path = temp.File("o.cfg");
    WriteFile(path, "[Options]\nA=0\n");
    TIniFile ini(path);
    ini.WriteString("Options", "Long", std::string(4096, 'x'));
    try {
        // The 4096 characters cannot fit in 1024 bytes, so the write fails part way. The limit
        // lives only inside the try block, and its destructor runs before the catch block starts.
        const FileSizeLimit full(1024);
        ini.UpdateFile();
        ADD_FAILURE() << "no error on a full disk";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path + ": File too large");
    }
    EXPECT_EQ(ReadFile(path), "[Options]\nA=0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path), {}), 1);
}
