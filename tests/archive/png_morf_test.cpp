/*
 * Checks TPNGMorf, which copies an archive and on the way turns a picture with alpha into a colour
 * JPEG and a grey PNG, or such a pair back into one picture. Most tests write a source archive,
 * run a job line through Execute and compare the names, tags and decoded pixels of the copy. Since
 * JPEG loses detail, colours are compared within a tolerance but alpha exactly. Failing jobs must
 * leave neither a copy nor a temporary file.
 */
#include "archive/png_morf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "morf_fixture.h"
#include "platform/vcl/errors.h"
#include "platform/winapi/atomic_file.h"
#include "support/file_size_limit.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The message must match in full, since it names the member or file at fault.
void ExpectError(const std::function<void()>& f, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << text;
    } catch (const Exception& e) {
        EXPECT_EQ(e.what(), text);
    }
}

// Nothing is escaped, so a path with a quote in it would end its value early.
std::string JobLine(const std::string& source, const std::string& dest) {
    return "Source=\"" + source + "\" Dest=\"" + dest + "\"";
}

TImageRows DecodePng(const Bytes& b) { return ReadPNG(b.data(), b.size()); }

class PNGMorfTest : public ::testing::Test {
protected:
    // Converts the members once through the job list and returns the destination's members.
    std::vector<TMember> Convert(const std::vector<TMember>& members) {
        WriteArchive(Source, members);
        // Execute skips a job whose copy exists, so a second call in the same test would otherwise
        // read back the first result.
        fs::remove(Dest);
        TPNGMorf morf(95);
        morf.Jobs.Add(JobLine(Source, Dest));
        morf.Execute();
        return ReadArchive(Dest);
    }
    // Runs a job that must fail with text, and checks that nothing was left behind.
    void ExpectFailedJob(const std::vector<TMember>& members, const std::string& text) {
        // Dest is not removed here: it must not exist beforehand, or the job would be skipped and
        // no error raised. Several calls in a row work because each one leaves nothing behind.
        WriteArchive(Source, members);
        TPNGMorf morf(90);
        morf.Jobs.Add(JobLine(Source, Dest));
        ExpectError([&] { morf.Execute(); }, text);
        EXPECT_FALSE(fs::exists(Dest)) << text;
        EXPECT_THAT(LeftoversBeside(Dest), ::testing::IsEmpty()) << text;
    }

    TempFolder Temp;
    // Both paths are built from Temp, which must stay declared before them.
    std::string Source = Temp.File("game/GameFF.zxc");
    std::string Dest = Temp.File("temp/GameFF.zxc");
    TImageRows Pic = Picture();

    // Makes only the source's folder; no test here makes the one Dest lies in.
    void SetUp() override { fs::create_directories(Temp.Path / "game"); }
};

}  // namespace

TEST(GetAttrValue, FindsTheQuotedTextAfterTheName) {
    const std::string line = JobLine("/p/game/GameFF.zxc", "/p/temp/GameFF.zxc");
    const struct {
        std::string Line, Name, Value;
    } cases[] = {
        {line, "Source", "/p/game/GameFF.zxc"},
        {line, "Dest", "/p/temp/GameFF.zxc"},
        {line, "source", ""},                              // case-sensitive
        {line, "Other", ""},                               // no such name
        {"Source=\"/a\" Dest=\"/p/temp/x", "Dest", ""},    // no closing quote
        {"Source=/a Dest=\"/b\"", "Source", ""},           // no opening quote
        {"Dest=\"\" Dest=\"/b\"", "Dest", ""},             // the first occurrence counts
        {"XSource=\"/x\" Source=\"/y\"", "Source", "/x"},  // even inside a longer word
    };
    // An empty result can mean a missing name, a broken quote or a value that really is empty; the
    // caller cannot tell these apart.
    for (const auto& c : cases) EXPECT_EQ(GetAttrValue(c.Line, c.Name), c.Value) << c.Line;
}

TEST(PNGMorf, QualityIsClamped) {
    // Qualities outside 0 to 100 are brought to the nearer end, not refused.
    EXPECT_EQ(TPNGMorf(-5).Quality, 0);
    EXPECT_EQ(TPNGMorf(90).Quality, 90);
    EXPECT_EQ(TPNGMorf(150).Quality, 100);
    TPNGMorf morf(90);
    EXPECT_EQ(morf.Jobs.Count(), 0);
    // The callback starts unset, and most conversions here run that way, so it has to be tested
    // before each use.
    EXPECT_FALSE(morf.Progress);
}

TEST_F(PNGMorfTest, JoinsPairsAndCopiesTheRestInOrder) {
    const Bytes plain = PngOf(Pic);
    const std::vector<TMember> out = Convert({{"a._JPG", JpegOf(Pic), 9},
                                              {"a._PNG", GreyOf(Pic), 9},
                                              {"b.png", plain, 5},
                                              {"c.txt", BytesOf(std::string("hello")), 7}});
    // The joined picture stands where its pair stood and gets tag 2 in place of the halves' 9,
    // while copied members keep their own tags.
    EXPECT_THAT(NamesAndTags(out),
                ElementsAre(Pair("a.PNG", 2), Pair("b.png", 5), Pair("c.txt", 7)));
    // A lower-case .png is copied byte for byte, not decoded and encoded again.
    EXPECT_EQ(out[1].Data, plain);
    EXPECT_EQ(out[2].Data, BytesOf(std::string("hello")));
    const TImageRows joined = DecodePng(out[0].Data);
    // Colour type 6 in PNG is true colour with alpha.
    EXPECT_EQ(joined.ColorType, 6);
    EXPECT_EQ(joined.Alpha, Pic.Alpha);
    // The colours have been through JPEG once, so they may differ a little; the alpha came from a
    // lossless PNG.
    EXPECT_LE(WorstColour(joined, Pic), 8);
    EXPECT_THAT(LeftoversBeside(Dest), ::testing::IsEmpty());
}

// What a conversion hands over of the pictures it joined is what the copy's members decode to,
// so the loading can take it instead of decoding the copy again.
TEST_F(PNGMorfTest, JoinedPicturesAreHandedOverAsTheCopyHoldsThem) {
    // Another size, so that handing over the wrong picture for a name would show.
    const TImageRows other = Picture(9, 5);
    WriteArchive(Source, {{"a._JPG", JpegOf(Pic)},
                          {"a._PNG", GreyOf(Pic)},
                          {"b.png", PngOf(other)},
                          {"c._jpg", JpegOf(other)},
                          {"c._PnG", GreyOf(other)}});
    TPNGMorf morf(90);
    morf.Jobs.Add(JobLine(Source, Dest));
    std::vector<std::pair<std::string, TImageRows>> handed;
    morf.Joined = [&](const std::string& FileName, const std::string& Stored, TImageRows Image) {
        EXPECT_EQ(FileName, Dest);
        handed.emplace_back(Stored, std::move(Image));
    };
    morf.Execute();
    // Only the two joined pairs are handed over, in archive order; b.png was merely copied.
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].first, "a.PNG");
    EXPECT_EQ(handed[1].first, "c.PnG");
    TFileFolder copy(Dest);
    for (const auto& [name, image] : handed) {
        // The comparison is with the copy, not with Pic, because the JPEG loss is already in both
        // sides. That allows exact equality even for the colours.
        const TImageRows stored = DecodePng(BytesOf(copy.Member(name)));
        EXPECT_EQ(image.ColorType, stored.ColorType) << name;
        EXPECT_EQ(image.Width, stored.Width) << name;
        EXPECT_EQ(image.Height, stored.Height) << name;
        EXPECT_EQ(image.Bgr, stored.Bgr) << name;
        EXPECT_EQ(image.Alpha, stored.Alpha) << name;
    }
}

TEST_F(PNGMorfTest, SplitsPNGAndOnlyThatExactExtension) {
    const Bytes png = PngOf(Pic);
    const std::vector<TMember> out = Convert({{"a.PNG", png, 4},
                                              {"a.b.PNG", png, 3},
                                              {"d.png", png, 1},
                                              {"e.Png", png, 0},
                                              {"noext", png, 6}});
    // Only a.PNG is split. A second dot in the name or another spelling of the extension means a
    // plain copy that keeps its tag.
    EXPECT_THAT(NamesAndTags(out),
                ElementsAre(Pair("a._JPG", 2), Pair("a._PNG", 2), Pair("a.b.PNG", 3),
                            Pair("d.png", 1), Pair("e.Png", 0), Pair("noext", 6)));
    // Starts at 2, after the two halves made from a.PNG.
    for (size_t i = 2; i < out.size(); ++i) EXPECT_EQ(out[i].Data, png) << out[i].Name;

    // Converting the pair again gives the picture back.
    const std::vector<TMember> back = Convert({out[0], out[1]});
    ASSERT_THAT(NamesAndTags(back), ElementsAre(Pair("a.PNG", 2)));
    const TImageRows image = DecodePng(back[0].Data);
    EXPECT_EQ(image.Alpha, Pic.Alpha);
    EXPECT_LE(WorstColour(image, Pic), 8);
}

TEST_F(PNGMorfTest, PnGKeepsItsJpegAndRoundTrips) {
    const Bytes jpg = JpegOf(Pic);
    // A .PnG member needs a .jpg of the same name beside it, and that .jpg stays in the archive as
    // a member of its own.
    const TMember pnG{"x.PnG", PngOf(Pic), 0}, plainJpg{"x.jpg", jpg, 8};
    const struct {
        std::vector<TMember> Members;
        std::vector<std::string> Names;
    } orders[] = {
        {{pnG, plainJpg}, {"x._PnG", "x._jpg", "x.jpg"}},
        {{plainJpg, pnG}, {"x.jpg", "x._PnG", "x._jpg"}},
    };
    for (const auto& order : orders) {
        const std::vector<TMember> packed = Convert(order.Members);
        std::vector<std::string> names;
        for (const TMember& m : packed) names.push_back(m.Name);
        EXPECT_EQ(names, order.Names);

        const std::vector<TMember> back = Convert(packed);
        ASSERT_EQ(back.size(), 2u);
        // The order of the members follows the input, so they are told apart by name.
        const TMember& joined = back[0].Name == "x.PnG" ? back[0] : back[1];
        const TMember& kept = back[0].Name == "x.PnG" ? back[1] : back[0];
        EXPECT_EQ(joined.Name, "x.PnG");
        EXPECT_EQ(joined.Tag, 2);
        EXPECT_EQ(kept.Name, "x.jpg");
        EXPECT_EQ(kept.Tag, 8);
        // The plain JPEG has come through both conversions unchanged, byte for byte.
        EXPECT_EQ(kept.Data, jpg);
        EXPECT_EQ(DecodePng(joined.Data).Alpha, Pic.Alpha);
    }
}

TEST_F(PNGMorfTest, MissingOrBrokenHalvesRaiseAndWriteNothing) {
    const Bytes junk = BytesOf(std::string("not a picture"));
    const TMember txt{"c.txt", BytesOf(std::string("x"))};
    // The half looked for follows the spelling of the one present: ._PNG asks for ._JPG, and ._PnG
    // asks for ._jpg.
    ExpectFailedJob({txt, {"a._PNG", GreyOf(Pic)}}, "File a._JPG does not exist!");
    ExpectFailedJob({{"a._PnG", GreyOf(Pic)}}, "File a._jpg does not exist!");
    ExpectFailedJob({{"x.PnG", PngOf(Pic)}, txt}, "File x.jpg does not exist!");
    ExpectFailedJob({{"a._JPG", junk}, {"a._PNG", GreyOf(Pic)}}, "Can not convert file a._JPG!");
    ExpectFailedJob({{"a._JPG", JpegOf(Pic)}, {"a._PNG", junk}}, "Can not convert file a._PNG!");
    // Both halves decode, but their sizes differ; the grey half is the one reported.
    ExpectFailedJob({{"a._JPG", JpegOf(Pic)}, {"a._PNG", GreyOf(Picture(4, 4))}},
                    "Can not convert file a._PNG!");
    ExpectFailedJob({{"x.jpg", JpegOf(Pic)}, {"x.PnG", junk}}, "Can not convert file x.PnG!");
    ExpectFailedJob({txt, {"a.PNG", junk}}, "Can not convert file a.PNG!");
    // The joined a.PNG and the copied A.png differ only in case, which the archive counts as the
    // same name. The junk in A.png is no cause of the error, as a .png is copied without decoding.
    ExpectFailedJob({{"a._JPG", JpegOf(Pic)}, {"a._PNG", GreyOf(Pic)}, {"A.png", junk}},
                    "Cannot add file (dublicate)");
    // Members are converted side by side, but the first failing one in order is reported.
    std::vector<TMember> many;
    // Twelve sound pictures come first, then two bad members. The last one lacks its partner and
    // may well fail sooner, yet bad.PNG must be the one named.
    for (int i = 0; i < 12; ++i) many.push_back({"p" + std::to_string(i) + ".PNG", PngOf(Pic)});
    many.push_back({"bad.PNG", junk});
    many.push_back({"lone._PnG", GreyOf(Pic)});
    ExpectFailedJob(many, "Can not convert file bad.PNG!");
}

TEST_F(PNGMorfTest, ProgressOncePerMemberUpTo100) {
    // The percentage is the member's index times 100 over the count less one, rounded down: four
    // members give 0, 33, 66 and 100. A single member would mean dividing by zero, and no progress
    // is reported for it.
    const struct {
        int Members;
        std::vector<int> Percents;
    } cases[] = {{0, {}}, {1, {}}, {2, {0, 100}}, {5, {0, 25, 50, 75, 100}}, {4, {0, 33, 66, 100}}};
    for (const auto& c : cases) {
        std::vector<TMember> members;
        // Names without an extension are only copied, so empty data does no harm.
        for (int i = 0; i < c.Members; ++i) members.push_back({"m" + std::to_string(i), {}});
        WriteArchive(Source, members);
        fs::remove(Dest);
        TPNGMorf morf(90);
        std::vector<int> percents;
        morf.Progress = [&](const std::string& file, int percent) {
            // Progress names the archive being read, not the copy.
            EXPECT_EQ(file, Source);
            percents.push_back(percent);
        };
        morf.Jobs.Add(JobLine(Source, Dest));
        morf.Execute();
        EXPECT_EQ(percents, c.Percents) << c.Members;
        EXPECT_EQ(ReadArchive(Dest).size(), static_cast<size_t>(c.Members));
    }
}

TEST_F(PNGMorfTest, ExecuteRunsJobsInOrderAndSkipsExistingCopies) {
    WriteArchive(Source, {{"c.txt", BytesOf(std::string("x")), 3}});
    const std::string deep = Temp.File("one/two/three/copy.zxc");
    const std::string existing = Temp.File("damaged.zxc");
    // Not a valid archive, to show that a copy's mere existence is enough to skip the job.
    WriteFile(existing, "damaged");
    fs::create_directories(fs::path(deep).parent_path());
    // What an earlier process of the same number left when it was killed.
    WriteFile(TemporaryNameOf(deep, getpid()), "left by a crash");

    TPNGMorf morf(90);
    morf.Jobs.Add(JobLine(Source, existing));
    morf.Jobs.Add(JobLine(Source, deep));
    morf.Jobs.Add(JobLine(Temp.File("none.zxc"), Temp.File("never.zxc")));
    morf.Jobs.Add(JobLine(Source, Temp.File("after.zxc")));
    // The third job stops the run: the copies made before it stay, and the fourth job is never
    // started.
    ExpectError([&] { morf.Execute(); }, "Can not find file " + Temp.File("none.zxc") + "!");

    EXPECT_EQ(ReadFile(existing), "damaged");
    EXPECT_THAT(NamesAndTags(ReadArchive(deep)), ElementsAre(Pair("c.txt", 3)));
    // The stale temporary file must neither block the new copy nor survive it.
    EXPECT_THAT(LeftoversBeside(deep), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(Temp.File("never.zxc")));
    EXPECT_FALSE(fs::exists(Temp.File("after.zxc")));

    // A missing source is reported even when its copy exists.
    TPNGMorf again(90);
    // This pins the order of the checks: the source is looked for before the existing copy can
    // cause a skip.
    again.Jobs.Add(JobLine(Temp.File("none.zxc"), existing));
    ExpectError([&] { again.Execute(); }, "Can not find file " + Temp.File("none.zxc") + "!");
}

TEST_F(PNGMorfTest, MorphFileWithoutSourceDoesNothing) {
    TPNGMorf morf(90);
    // Called directly, a missing source is passed over in silence; the error for it belongs to
    // Execute.
    morf.MorphFile(Temp.File("none.zxc"), Dest);
    EXPECT_FALSE(fs::exists(Dest));
}

TEST_F(PNGMorfTest, MorphFolderWorksOnArchivesInMemory) {
    TFileFolder source = TFileFolder::CreateNew(Temp.File("never-written.zxc"));
    source.AddFile("p.PNG", 0, StreamOf(PngOf(Pic)));
    TFileFolder dest = TFileFolder::CreateNew(Dest);
    // Works on two open archives and saves neither; writing the result is left to the caller.
    TPNGMorf(90).MorphFolder(source, dest);
    EXPECT_THAT(dest.Dir(), ::testing::SizeIs(2));
    EXPECT_EQ(dest.Dir()[1].Name, "p._PNG");
    // With three bytes per pixel, index 3 * 5 is the first byte of the sixth pixel. The grey half
    // carries the alpha as its colour, without loss, so the values are equal.
    EXPECT_EQ(DecodePng(BytesOf(dest.Member("p._PNG"))).Bgr[3 * 5], Pic.Alpha[5]);
    EXPECT_FALSE(fs::exists(Temp.File("never-written.zxc")));
}

TEST_F(PNGMorfTest, AFailedWriteLeavesNoCopyBehind) {
    // Four times the limit set below, so the write is sure to break off partway.
    WriteArchive(Source, {{"c.txt", Bytes(4096, 'x')}});
    TPNGMorf morf(90);
    morf.Jobs.Add(JobLine(Source, Dest));
    {
        const FileSizeLimit Full(1024);  // the disk fills up in the middle of the copy
        // Without a working limit the copy would succeed and the test would prove nothing.
        ASSERT_TRUE(Full.Active);
        ExpectError([&] { morf.Execute(); }, "I/O error 101: " + Dest + ": File too large");
    }
    // Checked after the block, when the limit has been lifted again.
    EXPECT_FALSE(fs::exists(Dest));
    EXPECT_THAT(LeftoversBeside(Dest), ::testing::IsEmpty());
}
