/*
 * Exercises the loading bar and the rebuilding of surfaces after a display switch. LoadingScene
 * supplies the surfaces that the bar is drawn with, InitProgress derives the step from the segment
 * picture, and DrawProgress paints into MemorySurfaceCopy, where SegmentsShown counts the result.
 * Image conversion moves the same bar while LoadingProgressOn is set. The last tests release the
 * surfaces or the device and check which records ReinitSurfaces leaves.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

// The work surfaces and a segment picture of the given width, opaque white.
void LoadingScene(EngineAt& e, int32_t segmentWidth) {
    for (const char* name : {"MemorySurface", "MemorySurfaceCopy", "GameStateBackground"})
        e.Add(name, 800, 600, false);
    // Only the top row of the segment is painted, which is enough because SegmentsShown probes a
    // single row.
    TSurface& seg = e.Add("OneTimeProgress", segmentWidth, 10);
    for (int32_t x = 0; x < segmentWidth; ++x) SetPixel(seg, x, 0, 0xFFFFFF);
}

// Probes the left edge of 30 places spaced 10 pixels apart, from x = 220 to 510, so the count is
// meant for segments 10 wide. Looking past the 18 expected at full value lets an overlong bar show
// up.
int32_t SegmentsShown(EngineAt& e) {
    int32_t shown = 0;
    for (int32_t k = 0; k < 30; ++k)
        if (PixelAt(e.Get("MemorySurfaceCopy"), 220 + 10 * k, 220) != 0) ++shown;
    return shown;
}

}  // namespace

TEST(LoadingScreen, BarSegments) {
    EngineAt e(32);
    LoadingScene(e, 10);
    e.Engine.InitProgress(100);
    EXPECT_EQ(e.Bar.SegmentWidth, 10);
    EXPECT_EQ(e.Bar.Step, 5);
    EXPECT_EQ(e.Bar.Value, 0);
    // The counts follow value / Step - 2: 14 / 5 is 2 and shows none, 15 / 5 is 3 and shows one,
    // and 100 / 5 is 20 and shows 18.
    const std::pair<int32_t, int32_t> rows[] = {{14, 0}, {15, 1}, {100, 18}};
    for (auto [value, shown] : rows) {
        e.Bar.Value = value;
        e.Engine.DrawProgress();
        EXPECT_EQ(SegmentsShown(e), shown) << "value " << value;
    }
}

// Widths that would divide by zero: none of them may fill the bar or stop the program.
TEST(LoadingScreen, DegenerateBars) {
    const int32_t widths[] = {300, 256, 201};
    const uint8_t steps[] = {25, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        EngineAt e(16);
        LoadingScene(e, widths[i]);
        e.Engine.InitProgress(100);
        // The width is kept in one byte: 300 becomes 44, 256 becomes 0 and 201 stays as it is.
        // Only the first of these yields a step other than 0.
        EXPECT_EQ(e.Bar.SegmentWidth, static_cast<uint8_t>(widths[i]));
        EXPECT_EQ(e.Bar.Step, steps[i]) << widths[i];
        // With a step of 0 the draw must return without dividing by it; getting past this call is
        // the check.
        e.Bar.Value = 100;
        e.Engine.DrawProgress();
    }
    EngineAt e(32);
    LoadingScene(e, 10);
    // An empty bar rectangle also gives step 0, even with a usable segment width.
    e.Bar.BarRect = {0, 0, 0, 0};
    e.Engine.InitProgress(100);
    EXPECT_EQ(e.Bar.Step, 0);
    // A one-row image with the bar on ends the run.
    e.Device.LoadingProgressOn = true;
    // A fresh bar drops the empty rectangle. It is assigned in place, so the engine's pointer to
    // it stays good.
    e.Bar = TProgressBar{};
    e.Engine.InitProgress(100);
    TSurface& s = e.Add("row", 4, 1);
    e.Engine.BitmapToSurface(s.Surface, Plain(4, 1, 1, 1, 1));
    EXPECT_EQ(e.Bar.Value, 100);
    // A tall image moves the bar to its end and shows 18 segments.
    e.Bar.Value = 0;
    TSurface& tall = e.Add("tall", 2, 600);
    e.Engine.BitmapToSurface(tall.Surface, Plain(2, 600, 1, 1, 1));
    EXPECT_EQ(e.Bar.Value, 100);
    EXPECT_EQ(SegmentsShown(e), 18);
}

TEST(LoadingScreen, ReinitSurfacesRebuildsEveryRecord) {
    EngineAt e(32);
    e.Bar.WindowSurf = "LoadWindow";
    AddMember(e.Game, "win.png", WritePNG(Plain(5, 5, 1, 2, 3, 255)));
    AddMember(e.Game, "seg.png", WritePNG(Plain(10, 10, 9, 9, 9, 255)));
    AddMember(e.Game, "pic.png", WritePNG(Plain(3, 3, 4, 4, 4, 128)));
    AddMember(e.Level, "pic.png", WritePNG(Plain(6, 6, 4, 4, 4, 128)));
    AddMember(e.Game, "back.jpg", WriteJPEG(Plain(8, 8, 0, 0, 0), 90));
    AddMember(e.Level, "levelfont.png", WritePNG(Plain(7, 2, 1, 1, 1, 255)));
    for (const char* name : {"MemorySurface", "MemorySurfaceCopy"}) e.Add(name, 800, 600, false);
    e.Engine.LoadPNGSurface(e.Game, "Pic", "pic.png");
    e.Engine.LoadJPGSurface(e.Game, "Back", "back.jpg");
    e.Add("Board", 20, 20);  // made in memory
    e.Engine.LoadPNGSurface(e.Game, "LoadWindow", "win.png");
    e.Engine.LoadPNGSurface(e.Game, "OneTimeProgress", "seg.png");
    e.Engine.LoadPNGSurface(e.Level, "LevelFont", "levelfont.png");
    e.Engine.LoadPNGSurface(e.Level, "Pic", "pic.png");
    // The repeated name must not load its picture twice, and "Gone" matches no surface at all.
    for (const char* font : {"LevelFont", "Gone", "LevelFont"}) {
        e.Engine.Fonts.emplace_back();
        e.Engine.Fonts.back().Name = font;
    }
    // The switch: every surface released, the records kept.
    for (TSurface& s : e.Engine.Surfaces) s.Surface.reset();
    e.Device.LoadingProgressOn = true;
    e.Engine.ReinitSurfaces();

    // The work surfaces come first, including a GameStateBackground that was not there before,
    // then the loading window, the segment and the font. Each of the two old "Pic" records loads
    // the picture from both archives, which makes four. "Board" has no file to load from and
    // disappears.
    const std::vector<std::string> want = {"MemorySurface",
                                           "MemorySurfaceCopy",
                                           "GameStateBackground",
                                           "LoadWindow",
                                           "OneTimeProgress",
                                           "LevelFont",
                                           "Pic",
                                           "Pic",
                                           "Back",
                                           "Pic",
                                           "Pic"};
    std::vector<std::string> names;
    for (const TSurface& s : e.Engine.Surfaces) {
        names.push_back(s.Name);
        EXPECT_TRUE(s.Surface) << s.Name;
    }
    EXPECT_EQ(names, want);
    // The game archive's picture, 3 wide, comes before the level's, 6 wide.
    EXPECT_EQ(e.Engine.Surfaces[6].Width, 3);
    EXPECT_EQ(e.Engine.Surfaces[7].Width, 6);
    EXPECT_EQ(e.Engine.Surfaces[8].AlphaWidth, -1);
    EXPECT_FALSE(e.Device.LoadingProgressOn);
    EXPECT_EQ(e.Bar.Value, 100);
    EXPECT_EQ(ReadFile(e.Temp.File("debug.log")), "TSurfEngine.ReinitSurfaces Error ind=-1\r\n");
}

// Without a device nothing can be rebuilt, and the old records are dropped all the same.
TEST(LoadingScreen, ReinitStopsWithoutADevice) {
    EngineAt e(32);
    e.Add("Pic", 2, 2);
    e.Device.DDObject.reset();
    e.Engine.ReinitSurfaces();
    EXPECT_TRUE(e.Engine.Surfaces.empty());
}
