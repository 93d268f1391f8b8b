/*
 * Exercises the registry calls that keep their values in an ini file under the user's
 * configuration folder. The fixture supplies a temporary configuration home, so each test starts
 * without stored keys and touches no real settings. Tests create the key before writing to it,
 * then read back through the same calls or look at the file itself. Failures of the file
 * underneath must come back as the matching Windows error codes, with the stored values intact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/winapi/registry.h"
#include "support/config_home.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

const std::string kKey = "Software\\Brindlecot\\Quillora";

class RegistryTest : public ::testing::Test {
protected:
    // The size counts the closing zero as REG_SZ data does, so "DEU" is stored as 4 bytes.
    static LONG Write(const TRegKey& Key, const std::string& Name, const std::string& Value) {
        return RegSetValueEx(Key, Name, REG_SZ, reinterpret_cast<const uint8_t*>(Value.c_str()),
                             static_cast<uint32_t>(Value.size() + 1));
    }

    TConfigHome ConfigHome;
    // Has to stay below ConfigHome: members are initialised in order of declaration, and this one
    // reads its path.
    const fs::path Folder{ConfigHome.Folder.Path};
};

TEST_F(RegistryTest, StringValuesRoundTripThroughTheFile) {
    TRegKey Key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, KEY_READ, Key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(Key.Open());

    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, Key), ERROR_SUCCESS);
    EXPECT_EQ(Write(Key, "LangStr", "DEU"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(Key), ERROR_SUCCESS);
    EXPECT_EQ(RegistryFileName(), (Folder / "quillora" / "registry.ini").string());
    EXPECT_TRUE(fs::is_regular_file(RegistryFileName()));
    // The registry file must be the folder's single entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "quillora"), fs::directory_iterator()),
              1);  // no temporary file left behind

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKey, KEY_READ, Key), ERROR_SUCCESS);
    uint8_t Buffer[24] = {};
    uint32_t Size = sizeof(Buffer);
    uint32_t Type = 0;
    ASSERT_EQ(RegQueryValueEx(Key, "LangStr", &Type, Buffer, &Size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer)), "DEU");
    EXPECT_EQ(Size, 4u);
    EXPECT_EQ(Type, REG_SZ);
    // The query overwrote Size with the 4 bytes it returned, so the buffer's capacity has to be
    // set again before each call.
    Size = sizeof(Buffer);
    EXPECT_EQ(RegQueryValueEx(Key, "Missing", nullptr, Buffer, &Size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Write(Key, "LangStr", "fra"), ERROR_ACCESS_DENIED);  // opened for reading
}

TEST_F(RegistryTest, ValueLongerThanTheBufferFailsToRead) {
    TRegKey Key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, Key), ERROR_SUCCESS);
    // With the closing zero this takes 25 bytes, one more than the buffer holds. The query then
    // reports the size needed and leaves the buffer untouched.
    ASSERT_EQ(Write(Key, "LangStr", std::string(24, 'x')), ERROR_SUCCESS);
    uint8_t Buffer[24] = {};
    uint32_t Size = sizeof(Buffer);
    EXPECT_EQ(RegQueryValueEx(Key, "LangStr", nullptr, Buffer, &Size), ERROR_MORE_DATA);
    EXPECT_EQ(Size, 25u);
    EXPECT_EQ(Buffer[0], 0);
}

TEST_F(RegistryTest, LineBreaksCannotReachTheFile) {
    TRegKey Key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, Key), ERROR_SUCCESS);
    // Written as it stands, this value would end its own line and open a section [Other] in the
    // file, which a later open would take for a real key.
    EXPECT_EQ(Write(Key, "LangStr", "enu\n[Other]\nx=1"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Write(Key, "Lang\nStr", "enu"), ERROR_INVALID_PARAMETER);
    TRegKey Other;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Other", KEY_READ, Other), ERROR_FILE_NOT_FOUND);
}

}  // namespace

TEST_F(RegistryTest, AFailedWriteIsReportedAndKeepsTheStoredValues) {
    TRegKey Key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, Key), ERROR_SUCCESS);
    ASSERT_EQ(Write(Key, "LangStr", "deu"), ERROR_SUCCESS);
    const std::string Before = ReadFile(RegistryFileName());
    {
        // Leaves room for the present content and 8 bytes more, so rewriting the file with a
        // 4096-byte value has to fail. The block lifts the limit before the file is compared.
        const FileSizeLimit Full(Before.size() + 8);
        EXPECT_EQ(Write(Key, "Other", std::string(4096, 'x')), ERROR_DISK_FULL);
    }
    EXPECT_EQ(ReadFile(RegistryFileName()), Before);
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "quillora"), fs::directory_iterator()),
              1);

    // A folder that cannot be made is a path not found.
    fs::remove_all(Folder / "quillora");
    // A plain file now holds the name the folder needs.
    WriteFile((Folder / "quillora").string(), "a file in the way");
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKey, Key), ERROR_PATH_NOT_FOUND);
}
