/*
 * Runs ExpandFishkaTypes on an archive and surfaces made in code. AddPicture stores small PNGs as
 * archive members, Loading holds the form with its bar, and the tests fill FishkaTypesOld before
 * the call. They then read back the surfaces, the bar and the loading flag.
 */
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "picture_fixture.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

void AddPicture(TDDForm& Form, const std::string& Name) {
    const std::vector<uint8_t> Png = WritePNG(Plain(3, 2, 10, 20, 30, 128));
    AddMember(Form, Name, std::string(Png.begin(), Png.end()));
}

// A form over a level archive with a loading bar of ten segments.
struct Loading {
    TDDForm Form;
    TProgressBar Bar;
    Loading() {
        UseDevice(Form);
        // The engine gets a pointer to Bar, so both live in one object; a copied Loading would
        // still point at the first one's bar.
        Form.SurfEngine.ProgressBar = &Bar;
        Paint(Form, "OneTimeProgress", 20, 4, 0xFFFFFF);
        Paint(Form, "MemorySurface", 800, 600, 0, false);
        Paint(Form, "MemorySurfaceCopy", 800, 600, 0, false);
    }
};

}  // namespace

TEST(PiecePictures, EveryVariantLoadsItsPictureAndAllButSquaresTheirRulePicture) {
    Loading L;
    for (const char* Name : {"pa11.png", "pa12.png", "pa13.png", "pa112.png", "pa113.png",
                             "pa123.png", "_pa1.png", "_pa2.png", "_pa3.png", "_pa12.png",
                             "_pa13.png", "_pa23.png", "sqr11.png", "sqr12.png", "sqr13.png"})
        AddPicture(L.Form, Name);
    L.Form.FishkaTypesOld = {{"pa1", "pa2", 1, "pa1.png", {}}, {"sqr1", "sqr1", 1, "sqr1.png", {}}};
    L.Form.ExpandFishkaTypes();
    const TSurface& P = Picture(L.Form, "pa112.png");
    EXPECT_EQ(P.FileName, "pa112.png");
    EXPECT_EQ(P.Width, 3);
    EXPECT_EQ(P.AlphaWidth, 3);
    EXPECT_GE(L.Form.SurfEngine.IndexOfSurface("_pa12.png"), 0);
    EXPECT_GE(L.Form.SurfEngine.IndexOfSurface("sqr13.png"), 0);
    // Three surfaces are painted by Loading. The other fifteen are six pa pictures, six with the
    // underscore and three for the square, which has none with the underscore.
    EXPECT_EQ(L.Form.SurfEngine.Surfaces.size(), 3u + 15u);
    EXPECT_EQ(L.Bar.Value, 100);
    EXPECT_FALSE(L.Form.Display.LoadingProgressOn);
}

TEST(PiecePictures, BarFillsForASingleRecordAndAMissingPictureStopsTheLoading) {
    Loading L;
    for (const char* Name : {"sqr11.png", "sqr12.png", "sqr13.png"}) AddPicture(L.Form, Name);
    L.Form.FishkaTypesOld = {{"sqr1", "sqr1", 1, "sqr1.png", {}}};
    L.Form.ExpandFishkaTypes();
    EXPECT_EQ(L.Bar.MaxValue, 100);
    EXPECT_EQ(L.Bar.Value, 100);

    // The archive holds no picture for this record, so the call throws, and the loading flag must
    // be off on that way out too.
    L.Form.FishkaTypesOld.push_back({"tri1", "tri1", 1, "tri1.png", {}});
    EXPECT_THROW(L.Form.ExpandFishkaTypes(), Exception);
    EXPECT_FALSE(L.Form.Display.LoadingProgressOn);
}
