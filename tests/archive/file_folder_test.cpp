/*
 * Checks TFileFolder against archives put together byte by byte, so the expected layout is spelled
 * out apart from the class. Reading tests join a header, directory entries and data into a string,
 * write it to a temporary file and open that; writing tests start from CreateNew, add members and
 * compare what Save leaves on disk. Damaged input is built the same way, with the error messages
 * compared word for word.
 */
#include "archive/file_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/vcl/errors.h"
#include "support/temp_folder.h"

namespace {

// Low byte first: 12345 is 0x3039 and becomes the bytes 39 30.
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

std::string I32(int32_t v) {
    // Shifting the unsigned value gives negative numbers their two's complement bytes; -1 becomes
    // four FF bytes.
    const auto u = static_cast<uint32_t>(v);
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

// Eight bytes. The count is followed by its complement, so a count of 2 is stored with 0xFFFD.
std::string Header(uint16_t count, uint16_t label = 12345, uint16_t version = 0) {
    return U16(label) + U16(version) + U16(count) + U16(static_cast<uint16_t>(~count));
}

// One directory entry of 48 bytes: 1 for the name's length, 32 for the name, 3 zeros, 4 for the
// offset, 4 for the size, 2 for the tag and 2 zeros. The offset counts from the end of the
// directory, not from the start of the file. The name must not exceed 32 bytes, or the padding
// length wraps round.
std::string Entry(const std::string& name, int32_t offset, int32_t size, uint16_t tag = 0) {
    std::string e(1, static_cast<char>(name.size()));
    e += name + std::string(32 - name.size(), '\0') + std::string(3, '\0');
    return e + I32(offset) + I32(size) + U16(tag) + std::string(2, '\0');
}

std::string Text(TMemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

TMemoryStream StreamOf(const std::string& bytes) {
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    return s;
}

// Only the VCL-style Exception is caught; any other type escapes and fails the test by itself.
void ExpectError(const std::function<void()>& f, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << text;
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), text);
    }
}

// Two members: "alpha.txt" (5 bytes) and "Beta" (3 bytes).
std::string TwoMembers() {
    return Header(2) + Entry("alpha.txt", 0, 5, 7) + Entry("Beta", 5, 3) + "HELLOxyz";
}

class FileFolderTest : public ::testing::Test {
protected:
    TempFolder Temp;
    // Temp must stay declared before Path, whose initialiser uses it.
    std::string Path = Temp.File("a.zxc");
};

TEST_F(FileFolderTest, EmptyArchiveOpensWithNoMembers) {
    WriteFile(Path, Header(0));
    TFileFolder folder(Path);
    // The complement of a zero count has all 16 bits set.
    EXPECT_EQ(folder.Header().CountCheck, 65535);
    EXPECT_EQ(folder.DataStart(), 8);
    EXPECT_EQ(folder.IndexOf("x"), -1);
    ExpectError([&] { folder.Member("x"); }, "Cannot load file (wrong file name)");
}

TEST_F(FileFolderTest, ReadsMembersByNameWithoutRegardToAsciiCase) {
    WriteFile(Path, TwoMembers());
    TFileFolder folder(Path);
    ASSERT_EQ(folder.Dir().size(), 2u);
    EXPECT_EQ(folder.Dir()[0].Tag, 7);
    EXPECT_EQ(folder.DataStart(), 8 + 2 * 48);
    EXPECT_EQ(folder.Status(0), msOnDisk);
    EXPECT_EQ(folder.IndexOf("ALPHA.TXT"), 0);
    EXPECT_EQ(folder.IndexOf("beta"), 1);
    EXPECT_EQ(Text(folder.Member("Alpha.Txt")), "HELLO");
    // Member has loaded the data, so the status has moved on from msOnDisk.
    EXPECT_EQ(folder.Status(0), msLoaded);
    EXPECT_EQ(Text(folder.Member("BETA")), "xyz");
    EXPECT_EQ(folder.Stream(1).Position(), 0);
}

TEST_F(FileFolderTest, LettersOutsideAsciiMustMatchExactly) {
    WriteFile(Path, Header(1) + Entry("\xE9t\xE9", 0, 1) + "!");
    TFileFolder folder(Path);
    // The T in the middle is ASCII and is folded; the bytes around it are equal already.
    EXPECT_EQ(folder.IndexOf("\xE9T\xE9"), 0);
    EXPECT_EQ(folder.IndexOf("\xC9t\xC9"), -1);
}

TEST_F(FileFolderTest, EveryReadGoesBackToTheFile) {
    WriteFile(Path, TwoMembers());
    TFileFolder folder(Path);
    EXPECT_EQ(Text(folder.Member("alpha.txt")), "HELLO");
    EXPECT_EQ(Text(folder.Member("alpha.txt")), "HELLO");
    // The layout stays the same, so the directory read at opening still fits; only the five data
    // bytes differ, and a cached copy would still say HELLO.
    WriteFile(Path, Header(2) + Entry("alpha.txt", 0, 5) + Entry("Beta", 5, 3) + "WORLDxyz");
    EXPECT_EQ(Text(folder.Member("alpha.txt")), "WORLD");
}

TEST_F(FileFolderTest, DamagedHeaderOpensWithoutMembers) {
    const std::string member = Entry("m", 0, 1) + "!";
    const std::string cases[] = {
        Header(1).substr(0, 5),                               // short header
        Header(1, 12346) + member,                            // label
        Header(1, 12345, 1) + member,                         // version
        U16(12345) + U16(0) + U16(1) + U16(0xFFFF) + member,  // count check
        Header(2) + member,                                   // directory past the end
        Header(65535) + member,                               // a count no file holds
    };
    // None of these makes the constructor throw; each gives an empty directory. The fourth fails
    // because the complement of 1 is 0xFFFE, the fifth because two entries need 8 + 96 = 104 bytes
    // and the file has 57.
    for (const std::string& bytes : cases) {
        WriteFile(Path, bytes);
        TFileFolder folder(Path);
        EXPECT_TRUE(folder.Dir().empty());
        EXPECT_EQ(folder.IndexOf("m"), -1);
        ExpectError([&] { folder.Member("m"); }, "Cannot load file (wrong file name)");
    }
}

TEST_F(FileFolderTest, MissingFileFailsWithIoError103) {
    try {
        TFileFolder folder(Temp.File("missing.zxc"));
        ADD_FAILURE() << "opened a missing file";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 103);
        EXPECT_EQ(e.what(),
                  "I/O error 103: " + Temp.File("missing.zxc") + ": No such file or directory");
    }
}

TEST_F(FileFolderTest, MemberOutsideTheFileRaisesWrongFileSize) {
    // Entries that run past the end, start before the data area or the file, or claim a
    // huge size must fail cleanly without reading or allocating beyond the file.
    WriteFile(Path, Header(6) + Entry("good", 0, 2) + Entry("past", 1, 5) +
                        Entry("negoffset", -200, 2) + Entry("negsize", 0, -1) +
                        Entry("huge", 0, 0x7FFFFFFF) + Entry("far", 0x7FFFFFF0, 2) + "ok");
    // The data area starts at 8 + 6 * 48 = 296 and holds 2 bytes. Offset -200 therefore points to
    // byte 96, inside the file but within the directory, and 0x7FFFFFF0 + 296 no longer fits in 32
    // signed bits.
    TFileFolder folder(Path);
    for (const char* name : {"past", "negoffset", "negsize", "huge", "far"}) {
        SCOPED_TRACE(name);
        ExpectError([&] { folder.LoadFile(name); }, "Cannot load file (wrong file size)");
        const int i = folder.IndexOf(name);
        // A failed load leaves the member as it was before, with no partly filled stream.
        EXPECT_EQ(folder.Stream(i).Size(), 0);
        EXPECT_EQ(folder.Status(i), msOnDisk);
    }
    EXPECT_EQ(Text(folder.Member("good")), "ok");
}

TEST_F(FileFolderTest, OverlongNameLengthIsCut) {
    std::string entry = Entry("n", 0, 1);
    // The length byte claims 40, more than the 32-byte field holds. Reading on would take the
    // following fields into the name.
    entry[0] = static_cast<char>(40);
    WriteFile(Path, Header(1) + entry + "!");
    TFileFolder folder(Path);
    EXPECT_EQ(folder.Dir()[0].Name.size(), 32u);
}

TEST_F(FileFolderTest, AddedMembersLiveInMemory) {
    TFileFolder folder = TFileFolder::CreateNew(Temp.File("never-written.zxc"));
    TMemoryStream source = StreamOf("abc");
    // AddFile must take the whole stream wherever its position stands, so all of "abc" is expected
    // below.
    source.SetPosition(2);
    folder.AddFile("Forty_characters_long_name_0123456789ABC", 2, source);
    EXPECT_EQ(folder.Dir()[0].Name, "Forty_characters_long_name_01234");
    EXPECT_EQ(folder.Status(0), msInMemory);
    EXPECT_EQ(Text(folder.Member("forty_characters_long_name_01234")), "abc");
    EXPECT_FALSE(std::filesystem::exists(folder.FileName()));

    // The name cut to 32 characters is what counts as taken, without regard to case. The refused
    // call must leave the count and its complement unchanged.
    ExpectError([&] { folder.AddFile("FORTY_CHARACTERS_LONG_NAME_01234", 0, source); },
                "Cannot add file (dublicate)");
    EXPECT_EQ(folder.Dir().size(), 1u);
    EXPECT_EQ(folder.Header().Count, 1);
    EXPECT_EQ(folder.Header().CountCheck, 0xFFFE);
}

TEST_F(FileFolderTest, SaveWritesMembersBackToBack) {
    TFileFolder folder = TFileFolder::CreateNew(Path);
    folder.AddFile("ten", 1, StreamOf("0123456789"));
    folder.AddFile("none", 2, StreamOf(""));
    folder.AddFile("five", 3, StreamOf("abcde"));
    folder.Save();

    const std::string bytes = ReadFile(Path);
    // 8 for the header, 3 * 48 for the directory and 10 + 0 + 5 for the data.
    ASSERT_EQ(bytes.size(), 167u);
    EXPECT_EQ(bytes.substr(0, 8), Header(3));
    EXPECT_EQ(bytes.substr(8, 48), Entry("ten", 0, 10, 1));
    // An empty member takes no room, so it shares offset 10 with the member after it.
    EXPECT_EQ(bytes.substr(56, 48), Entry("none", 10, 0, 2));
    EXPECT_EQ(bytes.substr(104, 48), Entry("five", 10, 5, 3));
    EXPECT_EQ(bytes.substr(152), "0123456789abcde");

    TFileFolder reopened(Path);
    EXPECT_EQ(Text(reopened.Member("five")), "abcde");
    EXPECT_EQ(Text(reopened.Member("none")), "");
}

TEST_F(FileFolderTest, SaveKeepsMembersStillOnDisk) {
    WriteFile(Path, TwoMembers());
    TFileFolder folder(Path);
    folder.AddFile("gamma", 0, StreamOf("G"));
    // Saves over the very file that still holds the two unloaded members, so their data has to be
    // read before it is replaced.
    folder.Save();
    TFileFolder reopened(Path);
    ASSERT_EQ(reopened.Dir().size(), 3u);
    EXPECT_EQ(Text(reopened.Member("alpha.txt")), "HELLO");
    EXPECT_EQ(Text(reopened.Member("beta")), "xyz");
    EXPECT_EQ(Text(reopened.Member("gamma")), "G");
}

TEST_F(FileFolderTest, FirstOfNamesDifferingInCaseIsTheOneFound) {
    WriteFile(Path, Header(2) + Entry("Dup", 0, 1) + Entry("dUP", 1, 1) + "12");
    TFileFolder folder(Path);
    // The second entry can be reached by its index but not by its name.
    EXPECT_EQ(folder.IndexOf("dup"), 0);
    EXPECT_EQ(Text(folder.Member("DUP")), "1");
}

TEST_F(FileFolderTest, FullArchiveTakesNoMoreMembers) {
    TFileFolder folder = TFileFolder::CreateNew(Path);
    const TMemoryStream empty;
    // 65535 is the largest count the 16-bit header field can hold.
    for (int i = 0; i < 65535; ++i) folder.AddFile("m" + std::to_string(i), 0, empty);
    ExpectError([&] { folder.AddFile("one more", 0, empty); }, "Cannot add file (archive full)");
    // Even in a full archive a taken name is reported as a duplicate, so that check comes before
    // the one for room.
    ExpectError([&] { folder.AddFile("M65534", 0, empty); }, "Cannot add file (dublicate)");
    folder.Save();
    TFileFolder reopened(Path);
    EXPECT_EQ(reopened.Header().Count, 65535);
    EXPECT_EQ(reopened.IndexOf("M65534"), 65534);
}

TEST_F(FileFolderTest, SaveIntoMissingFolderRaisesIoError) {
    TFileFolder folder = TFileFolder::CreateNew(Temp.File("no/such/folder.zxc"));
    folder.AddFile("m", 0, StreamOf("x"));
    EXPECT_THROW(folder.Save(), EInOutError);
    // The failed save costs nothing in memory; the member is still there.
    EXPECT_EQ(folder.Dir().size(), 1u);
}

}  // namespace
