#include "engine/picture_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "platform/vcl/errors.h"
#include "engine_fixture.h"

namespace {

// A picture of random colours, with random alpha rows when asked for.
TImageRows Noise(int32_t w, int32_t h, bool alpha, uint32_t seed) {
    std::mt19937 rng(seed);
    TImageRows img;
    img.Width = w;
    img.Height = h;
    img.ColorType = alpha ? 6 : 2;
    for (size_t i = 0; i < size_t(w) * size_t(h) * 3; ++i) img.Bgr.push_back(uint8_t(rng()));
    if (alpha)
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) img.Alpha.push_back(uint8_t(rng()));
    return img;
}

// The archive on disk, as the game reads its working copies: members are read from the file.
std::string WriteFolder(const TempFolder& temp) {
    const std::string path = temp.File("pictures.zxc");
    TFileFolder folder = TFileFolder::CreateNew(path);
    AddMember(folder, "rgba.png", WritePNG(Noise(7, 5, true, 1)));
    AddMember(folder, "rgb.png", WritePNG(Noise(3, 9, false, 2)));
    AddMember(folder, "grey.png", WritePNGGrey(4, 2, {0, 40, 80, 120, 160, 200, 240, 255}));
    AddMember(folder, "colour.jpg", WriteJPEG(Noise(16, 8, false, 3), 90));
    AddText(folder, "broken.png", "not a picture");
    AddMember(folder, "late.png", WritePNG(Noise(2, 2, true, 4)));
    folder.Save();
    return path;
}

struct TLoad {
    std::string Name, Member;
    TPictureKind Kind;
};

// In the loaders' order: a member twice, another name's letter case, and a broken member
// before the last one.
const std::vector<TLoad> Loads = {
    {"A", "rgba.png", TPictureKind::Png},    {"B", "rgb.png", TPictureKind::Png},
    {"A2", "RGBA.png", TPictureKind::Png},   {"G", "grey.png", TPictureKind::Png},
    {"J", "colour.jpg", TPictureKind::Jpeg}, {"X", "broken.png", TPictureKind::Png},
    {"L", "late.png", TPictureKind::Png}};

// Loads in order until the first error, whose text is given back.
std::optional<std::string> LoadAll(TSurfEngine& Engine, TFileFolder& Folder) {
    try {
        for (const TLoad& l : Loads) {
            if (l.Kind == TPictureKind::Png)
                Engine.LoadPNGSurface(Folder, l.Name, l.Member);
            else
                Engine.LoadJPGSurface(Folder, l.Name, l.Member);
        }
    } catch (const Exception& e) {
        return e.what();
    }
    return std::nullopt;
}

void ExpectSameSurfaces(const TSurfEngine& Got, const TSurfEngine& Want) {
    ASSERT_EQ(Got.Surfaces.size(), Want.Surfaces.size());
    for (size_t i = 0; i < Want.Surfaces.size(); ++i) {
        const TSurface& g = Got.Surfaces[i];
        const TSurface& w = Want.Surfaces[i];
        EXPECT_EQ(g.Name, w.Name);
        EXPECT_EQ(g.FileName, w.FileName);
        EXPECT_EQ(g.Width, w.Width);
        EXPECT_EQ(g.Height, w.Height);
        EXPECT_EQ(g.AlphaWidth, w.AlphaWidth);
        EXPECT_EQ(g.Alpha, w.Alpha);
        ASSERT_TRUE(g.Surface && w.Surface) << w.Name;
        EXPECT_EQ(g.Surface->BitCount(), w.Surface->BitCount());
        const size_t bytes = size_t(w.Surface->Pitch()) * size_t(w.Height);
        EXPECT_EQ(std::vector<uint8_t>(g.Surface->Pixels(), g.Surface->Pixels() + bytes),
                  std::vector<uint8_t>(w.Surface->Pixels(), w.Surface->Pixels() + bytes))
            << w.Name;
    }
}

}  // namespace

// Decoding ahead changes nothing the loaders make: the same surfaces in the same order with
// the same pixels and masks, and the same first error, wherever the depth became known.
TEST(PictureDecoder, AheadLoadsWhatLoadingOneByOneLoads) {
    enum TWhen { DepthFirst, DepthAfterQueuing, NoDepth };
    for (const int32_t bits : {16, 24, 32})
        for (const TWhen when : {DepthFirst, DepthAfterQueuing, NoDepth}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, case " + std::to_string(int(when)));
            EngineAt plain(bits), ahead(bits);
            TFileFolder plainFolder(WriteFolder(plain.Temp)), aheadFolder(WriteFolder(ahead.Temp));
            const std::optional<std::string> want = LoadAll(plain.Engine, plainFolder);

            TPictureDecoder& decoder = ahead.Engine.Decoder;
            if (when == DepthFirst) decoder.MakeSurfaces(bits);
            for (const TLoad& l : Loads) decoder.Queue(aheadFolder, l.Member, l.Kind);
            if (when == DepthAfterQueuing) decoder.MakeSurfaces(bits);
            const std::optional<std::string> got = LoadAll(ahead.Engine, aheadFolder);

            ASSERT_TRUE(want.has_value());
            EXPECT_EQ(got, want);
            ExpectSameSurfaces(ahead.Engine, plain.Engine);
            // The archive keeps no bytes of a picture once it is loaded.
            EXPECT_EQ(aheadFolder.Status(aheadFolder.IndexOf("rgba.png")), msOnDisk);
        }
}

// A picture kept from the conversion is what the loader gets for its member; the member
// loaded again shares that surface, as every picture loaded twice from one member does.
TEST(PictureDecoder, AKeptPictureServesItsMember) {
    EngineAt e(32);
    TFileFolder folder(WriteFolder(e.Temp));
    e.Engine.Decoder.Keep(folder.FileName(), "rgba.png", TPictureKind::Png,
                          Plain(7, 5, 255, 0, 0, 255));
    e.Engine.Decoder.MakeSurfaces(32);
    e.Engine.Decoder.Queue(folder, "RGBA.png", TPictureKind::Png);
    e.Engine.LoadPNGSurface(folder, "Kept", "RGBA.png");
    e.Engine.LoadPNGSurface(folder, "Again", "rgba.png");
    EXPECT_EQ(PixelAt(e.Get("Kept"), 3, 3), 0xFF0000u);
    EXPECT_EQ(e.Get("Kept").Alpha, std::vector<uint8_t>(35, 255));
    EXPECT_EQ(e.Get("Again").Surface, e.Get("Kept").Surface);
    EXPECT_EQ(e.Get("Again").FileName, "rgba.png");
    // Once drawn into, a picture is its own: the next loading reads the member.
    SetPixel(e.Get("Kept"), 0, 0, 0x123456u);
    e.Engine.LoadPNGSurface(folder, "Fresh", "rgba.png");
    EXPECT_NE(e.Get("Fresh").Surface, e.Get("Kept").Surface);
    EXPECT_EQ(e.Get("Fresh").Alpha, Noise(7, 5, true, 1).Alpha);
}
