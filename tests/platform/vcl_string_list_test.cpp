/*
 * Checks how TStringList cuts text into lines and joins them again. Loading takes CR, LF or the
 * pair as one break, starting at the stream's current position, while Text and SaveToFile end each
 * string with CR LF, so a saved list loads back equal.
 */
#include <gtest/gtest.h>

#include "platform/vcl/errors.h"
#include "platform/vcl/memory_stream.h"
#include "platform/vcl/string_list.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    TMemoryStream s;
    s.Write(text.data(), static_cast<int64_t>(text.size()));
    // Writing leaves the position at the end, and LoadFromStream would then find nothing to read.
    s.SetPosition(0);
    TStringList list;
    list.LoadFromStream(s);
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
    return out;
}

}  // namespace

TEST(StringList, SplitsAtCrLfOrBoth) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("one"), V{"one"});
    // A break ends a line rather than starting one, so the last CR LF adds no empty string.
    EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(Lines("a\nb\rc"), (V{"a", "b", "c"}));
    EXPECT_EQ(Lines("a\n\nb"), (V{"a", "", "b"}));
    // Only CR followed by LF is a pair; LF then CR is two breaks with an empty line between them.
    EXPECT_EQ(Lines("a\n\rb"), (V{"a", "", "b"}));
    EXPECT_EQ(Lines("\r\n\r\n"), (V{"", ""}));
    EXPECT_EQ(Lines(" x\t\xE9 "), V{" x\t\xE9 "});
}

TEST(StringList, ReadsFromTheStreamPosition) {
    TMemoryStream s;
    s.Write("skip\nkeep", 9);
    // Offset 5 is just past "skip" and its line feed.
    s.SetPosition(5);
    TStringList list;
    list.LoadFromStream(s);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "keep");
}

TEST(StringList, SavesWithCrLf) {
    TempFolder temp;
    TStringList list;
    list.Add("first");
    EXPECT_EQ(list.Add(""), 1);
    list.Add("last");
    EXPECT_EQ(list.Text(), "first\r\n\r\nlast\r\n");
    list.SaveToFile(temp.File("t.txt"));
    EXPECT_EQ(ReadFile(temp.File("t.txt")), "first\r\n\r\nlast\r\n");

    TStringList back;
    back.LoadFromFile(temp.File("t.txt"));
    EXPECT_EQ(back.Text(), list.Text());
    // Three strings were saved, so the valid indexes are 0 to 2.
    EXPECT_THROW(back.Strings(3), Exception);
    EXPECT_THROW(back.Strings(-1), Exception);
}
