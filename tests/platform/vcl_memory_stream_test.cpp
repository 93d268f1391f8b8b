/*
 * Exercises TMemoryStream as a growing byte buffer with one shared read and write position, then
 * its copies to and from files and other streams. The failure cases check both the message and
 * that a save that breaks off leaves the old file and no other behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/errors.h"
#include "platform/vcl/memory_stream.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

TEST(MemoryStream, ReadWriteSeek) {
    TMemoryStream s;
    EXPECT_EQ(s.Write("abcdef", 6), 6);
    EXPECT_EQ(s.Position(), 6);
    EXPECT_EQ(s.Seek(-4, TSeekOrigin::soEnd), 2);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 4);  // only what is left
    EXPECT_STREQ(buf, "cdef");
    EXPECT_EQ(s.Read(buf, 1), 0);
    // The position was 6, and 6 - 10 would be negative, so it stops at 0.
    EXPECT_EQ(s.Seek(-10, TSeekOrigin::soCurrent), 0);

    s.SetPosition(1);
    s.Write("XY", 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 6), "aXYdef");
    // Writing two bytes at 1 left the position at 3, with three bytes to go. Read would return
    // fewer; ReadBuffer insists on all four and throws.
    EXPECT_THROW(s.ReadBuffer(buf, 4), Exception);
    s.SetPosition(0);
    s.ReadBuffer(buf, 6);
}

TEST(MemoryStream, SizeGapsAndClear) {
    TMemoryStream s;
    // Moving past the end is allowed, and the later write fills the gap with zeros.
    s.SetPosition(3);
    s.Write("z", 1);
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 'z'}));
    s.SetSize(2);
    EXPECT_EQ(s.Size(), 2);
    char c;
    EXPECT_EQ(s.Read(&c, 1), 0);  // position past the new end
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, FilesAndCopies) {
    TempFolder temp;
    TMemoryStream s;
    // The length is given because the data starts with a zero byte, which would end a C string.
    s.Write("\0\x01\xFF", 3);
    s.SaveToFile(temp.File("s.bin"));
    TMemoryStream back;
    back.LoadFromFile(temp.File("s.bin"));
    EXPECT_EQ(back.Bytes(), s.Bytes());
    EXPECT_EQ(back.Position(), 0);

    TMemoryStream copy;
    copy.LoadFromStream(s);  // whole source, whatever its position
    EXPECT_EQ(copy.Bytes(), s.Bytes());
    EXPECT_THROW(back.LoadFromFile(temp.File("missing")), Exception);
    EXPECT_THROW(s.SaveToFile(temp.File("no/dir")), Exception);
}

TEST(MemoryStream, AFailedSaveNamesItsStepAndKeepsTheOldFile) {
    TempFolder temp;
    TMemoryStream s;
    // Eight times the limit set below, so the save cannot finish.
    s.SetSize(8192);
    const std::string path = temp.File("s.bin");
    WriteFile(path, "old");
    try {
        const FileSizeLimit full(1024);
        s.SaveToFile(path);
        ADD_FAILURE() << "no error on a full disk";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + path + "\": File too large");
    }
    EXPECT_EQ(ReadFile(path), "old");
    try {
        s.SaveToFile(temp.File("no/dir"));
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + temp.File("no/dir") + "\": No such file or directory");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path), {}), 1);
}
