/*
 * Feeds effect type files to the form's loader as members of its game folder, then checks both
 * what was read and what StartEffect puts into the engine. Reading records only place codes and
 * piece numbers counted from 1. StartEffect turns them into coordinates and indexes from 0, using
 * the pieces and the mouse as they stand at that moment. The types must therefore be loaded, and
 * the pieces and the mouse placed, before an effect is started. One test reads the game's own file
 * from the source tree instead of text written here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "interface/effects_fixture.h"
#include "platform/vcl/errors.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Three types: two of one name, and one that starts only its rings and sparks.
const char* const ThreeTypes = R"(; a comment, and a key with no type yet
[surfname] Nowhere
[effecttype] Glow create
[roundnum] bad-but-ignored
[effect]
[surfname] %fishka1
[fishkaundereffect] %Fishka1
[shiftx] %Fishka1Center
[shifty] 40
[tox] %fishka2
[toy] %unknown
[timetolive] 12
[timetomove] 4
[framesnumber] 257
[rotateangle] 1 2
[startangle] 5 0
[color] 255 128 0
[follow] %MouseCursor
[movetype] MTLINE
[playsound] Ping.wav
[sparkcloneeffect]
[effect]
[surfname] %Fishka1
[fishkaundereffect] %fishka2
[follow] %fishka2
[waitbeforstart] 3
[timetolive] 5
[sparksurfname] Spark
[sparknum] 2
[sparkvecx] 0
[sparkvecy] 6
[sparkangle] 1 1
[sparksx] %mousecursor
[sparksy] 300
[effecttype] Ring
[effect]
[surfname] Dot
[timetolive] 9
[playsound] Never.wav
[roundcloneeffect]
[roundsurfname] Dot
[roundnum] 3
[roundsx] %fishka1
[roundsy] %fishka2center
[roundangle] 1 4
[roundttl] 20
[roundfollow] %FISHKA1CENTER
[effecttype] Glow create
[effect]
[surfname] Dot
[timetolive] 7
)";

// Adds what loading and starting need beyond the engine: a game folder, the pictures, two pieces
// and a piece type to take the image and the centre from.
struct TTypesForm : TEffectsForm {
    TTypesForm() {
        Form.GameFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("game.zxc"));
        Add("Dot", 4, 4);
        Add("Spark", 2, 2);
        Add("PieceA", 10, 10);
        Pieces(2);
        // A square piece type with its centre at (20, 10) from its corner.
        TFishkaType T;
        // The picture is 10 by 10 while the polygon is 40 by 20, so a centre wrongly taken from
        // the picture would show up as (5, 5).
        T.Image = "PieceA";
        T.Count = 1;
        T.Polygons[0].VertexCount = 4;
        T.Polygons[0].Vertices = {{{0, 0}, {40, 0}, {40, 20}, {0, 20}}};
        Form.FishkaTypes.push_back(T);
    }
    void Member(const std::string& Name, const std::string& Text) {
        TMemoryStream S;
        S.Write(Text.data(), int64_t(Text.size()));
        Form.GameFolder->AddFile(Name, 0, S);
    }
    // Loading keeps the types the form already holds.
    void Load(const std::string& Text) {
        Member("EffectsType.dat", Text);
        Form.LoadEffectTypes("EffectsType.dat");
    }
};

// The keys ahead of the first type and ahead of the first block are dropped without being read as
// values, so even "bad-but-ignored" for a number raises no error there.
TEST(EffectTypes, ReadsTypesBlocksAndEveryValueForm) {
    TTypesForm F;
    F.Load(ThreeTypes);
    const auto& Types = F.Form.EffectTypes;
    ASSERT_EQ(Types.size(), 3u);
    EXPECT_EQ(Types[0].Name, "Glow");
    EXPECT_EQ(Types[0].Create, 1);
    EXPECT_EQ(Types[1].Create, 0);
    ASSERT_EQ(Types[0].Effects.size(), 2u);
    ASSERT_EQ(Types[0].SparkClones.size(), 1u);
    EXPECT_TRUE(Types[0].RingClones.empty());

    const TEffect& E = Types[0].Effects[0];
    EXPECT_EQ(E.SurfName, "%fishka1");  // a surface name keeps its letter case
    // The number in the type says which of the two pieces is meant, counted from 1. It becomes an
    // index into Fishkas only when the effect starts.
    EXPECT_EQ(E.FishkaUnderEffect, 1);
    EXPECT_EQ(E.ShiftX, PlaceFishka1Center);
    EXPECT_EQ(E.ShiftY, 40);
    EXPECT_EQ(E.ToX, PlaceFishka2);
    EXPECT_EQ(E.ToY, 0);  // an unknown "%" word keeps the field
    // The value is kept in one byte: 257 - 256 = 1.
    EXPECT_EQ(E.FramesNumber, 1);
    // An angle is written as two numbers n and d and means n * Pi / d, so "1 2" is a quarter turn.
    // With d 0, as in the next value, the angle is 0.
    EXPECT_DOUBLE_EQ(E.RotateAngle, Pi / 2);
    EXPECT_DOUBLE_EQ(E.StartAngle, 0);
    // Red goes into the lowest byte and green into the next: 255 + 128 * 256 = 33023.
    EXPECT_EQ(E.Color, 33023u);
    EXPECT_EQ(E.Follow, 3);
    EXPECT_EQ(E.MoveType, mtline);
    EXPECT_EQ(Types[0].Effects[1].FishkaUnderEffect, 2);
    EXPECT_EQ(Types[0].Effects[1].Follow, 4);
    EXPECT_EQ(Types[0].Effects[1].WaitBeforStart, 3);

    // Spark keys between template keys still reach the fan.
    const TSparkCloneParam& S = Types[0].SparkClones[0];
    EXPECT_EQ(S.SurfName, "Spark");
    EXPECT_EQ(S.Num, 2);
    EXPECT_EQ(S.VecY, 6);
    EXPECT_DOUBLE_EQ(S.Angle, Pi);
    EXPECT_EQ(S.SX, PlaceMouseCursor);

    const TRoundCloneParam& R = Types[1].RingClones[0];
    EXPECT_EQ(R.Num, 3);
    EXPECT_EQ(R.SX, PlaceFishka1);
    EXPECT_EQ(R.SY, PlaceFishka2Center);
    EXPECT_DOUBLE_EQ(R.Angle, Pi / 4);
    EXPECT_EQ(R.Follow, 2);
    EXPECT_EQ(Types[2].Effects[0].TimeToLive, 7);
}

// Each value is faulty in its own way: trailing letters, nothing at all, too few numbers, or no
// number where one is needed.
TEST(EffectTypes, ABadValueNamesTheFileAndLineAndAddsNothing) {
    const char* const Lines[] = {
        "[timetolive] 1x", "[timetolive]", "[color] 1 2", "[rotateangle] 1",  "[rotateangle] x 3",
        "[surfname]",      "[shiftx] 12a", "[movetype]",  "[framesnumber] -", "[effecttype]",
    };
    for (const char* Line : Lines) {
        TTypesForm F;
        // This type is there before the load, so the size of 1 checked below shows both that it
        // survives and that nothing was added.
        F.Form.EffectTypes.push_back({"Kept", 1, {}, {}, {}});
        // The faulty line is the third. Type T has been opened by then, so the loader has to drop
        // what it already read and not only the line that failed.
        F.Member("fx.dat", std::string("[effecttype] T create\n[effect]\n") + Line + "\n");
        try {
            F.Form.LoadEffectTypes("fx.dat");
            // Reached only when the load did not throw.
            ADD_FAILURE() << Line;
        } catch (const Exception& E) {
            EXPECT_NE(std::string(E.what()).find("fx.dat, line 3"), std::string::npos) << E.what();
        }
        EXPECT_EQ(F.Form.EffectTypes.size(), 1u) << Line;
    }
    // A divisor of 0 gives the angle 0 whatever n says; an empty file gives no types.
    TTypesForm F;
    F.Load("[effecttype] T\n[effect]\n[rotateangle] x 0\n");
    EXPECT_DOUBLE_EQ(F.Form.EffectTypes[0].Effects[0].RotateAngle, 0);
    F.Member("empty.dat", "");
    F.Form.LoadEffectTypes("empty.dat");
    EXPECT_EQ(F.Form.EffectTypes.size(), 1u);
}

TEST(EffectTypes, StartEffectPlacesTemplatesRingsAndSparksOnThePieces) {
    TTypesForm F;
    F.Load(ThreeTypes);
    F.Form.Fishkas[0] = {100, 200, 0, 1, 0};
    F.Form.Fishkas[1] = {300, 150, 0, 1, 0};
    F.Form.MouseX = 50;
    F.Form.MouseY = 60;
    F.Form.StartEffect("Glow", "Hello", 0, 1);
    // Both types named "Glow", in file order: two templates and a fan of two, then one more.
    const auto& L = F.Engine.Effects;
    ASSERT_EQ(L.size(), 5u);
    for (const TEffect& E : L) EXPECT_EQ(E.Name, "Hello");

    const TEffect& A = L[0];
    EXPECT_EQ(A.SurfName, "%fishka1");  // not the exact placeholder: a plain name
    EXPECT_EQ(A.FishkaUnderEffect, 0);
    EXPECT_EQ(A.ShiftX, 100 + 20);
    EXPECT_EQ(A.ShiftY, 40);
    // ToX is a place on the screen, while DX is a step per tick measured from the start: (300 -
    // 120) / 4 = 45.
    EXPECT_DOUBLE_EQ(A.DX * A.TimeToMove, 300 - 120);  // from the start to piece 2
    EXPECT_DOUBLE_EQ(A.X, 0);
    EXPECT_EQ(A.Follow, 3);
    EXPECT_EQ(A.PlaySound, "Ping.wav");
    EXPECT_DOUBLE_EQ(A.RotateAngle, Pi / 2);

    const TEffect& B = L[1];
    // "%Fishka1" in exactly this spelling is replaced by the image of the first piece's type.
    EXPECT_EQ(B.SurfName, "PieceA");
    // The block says piece 2, which is index 1 of the pieces given to StartEffect.
    EXPECT_EQ(B.FishkaUnderEffect, 1);
    EXPECT_EQ(B.WaitBeforStart, 3);
    EXPECT_EQ(F.Form.Fishkas[1].UnderEffect, 1);  // delayed: hidden at once

    EXPECT_EQ(L[2].SurfName, "Spark");
    EXPECT_EQ(L[2].ShiftX, 50);
    EXPECT_EQ(L[2].ShiftY, 300);
    EXPECT_EQ(L[2].MoveType, mtspark);
    // The entry after the two sparks comes from the second type named "Glow".
    EXPECT_EQ(L[4].TimeToLive, 7);

    // Without create only the ring starts, on piece 1 and the centre of piece 2.
    F.Engine.Effects.clear();
    F.Form.StartEffect("Ring", "", 0, 1);
    // Three ring clones and nothing else: the type's own template, with its lifetime of 9 and its
    // sound, is left out.
    ASSERT_EQ(L.size(), 3u);
    EXPECT_EQ(L[0].ShiftX, 100);
    EXPECT_EQ(L[0].ShiftY, 150 + 10);
    EXPECT_EQ(L[0].Follow, 2);
    EXPECT_DOUBLE_EQ(L[0].RotateAngle, Pi / 4);
    // Clone 2 of 3 stands at 2 * 2 * Pi / 3.
    EXPECT_NEAR(L[2].StartAngle, 4 * Pi / 3, 1e-12);

    // Without pieces the codes stay, and so does the placeholder surface name; a piece
    // outside the array is no piece. An unknown type starts nothing.
    F.Engine.Effects.clear();
    // Neither -1 nor 9 is a piece when there are only two, yet all five effects still start.
    F.Form.StartEffect("Glow", "", -1, 9);
    ASSERT_EQ(L.size(), 5u);
    EXPECT_EQ(L[0].ShiftX, PlaceFishka1Center);
    EXPECT_EQ(L[0].FishkaUnderEffect, -1);
    EXPECT_EQ(L[1].SurfName, "%Fishka1");
    // Type names are compared with their letter case, so "glow" does not find "Glow".
    F.Form.StartEffect("glow", "", -1, -1);
    EXPECT_EQ(L.size(), 5u);
}

// Each coordinate is resolved on its own, so one point may mix sources: here the start takes X
// from the mouse and Y from the piece.
TEST(EffectTypes, TravelToAPieceFromTheMouse) {
    TTypesForm F;
    F.Load(
        "[effecttype] T create\n[effect]\n[surfname] Dot\n[timetolive] 5\n"
        "[shiftx] %mousecursor\n[shifty] %fishka1\n[tox] %fishka1\n[toy] %fishka1center\n"
        "[timetomove] 2\n[movetype] mtline\n[framesnumber] 1\n");
    F.Form.Fishkas[0] = {100, 200, 0, 1, 0};
    F.Form.MouseX = 30;
    F.Form.StartEffect("T", "", 0, -1);
    const TEffect& E = F.Engine.Effects.at(0);
    EXPECT_EQ(E.ShiftX, 30);
    EXPECT_EQ(E.ShiftY, 200);
    EXPECT_DOUBLE_EQ(E.DX, (100 - 30) / 2.0);
    // The target is the centre of the piece, 200 + 10, and the start is its corner at 200, so 10
    // is left to cover in 2 ticks.
    EXPECT_DOUBLE_EQ(E.DY, 10 / 2.0);
}

// The game's own effect types, read from the source tree.
TEST(EffectTypes, TheShippedFileReadsAndDefinesEveryEventsType) {
    const auto Path = std::filesystem::path(QUILLORA_CONTENT_DATA) / "game/EffectsType.dat";
    // Binary mode hands the loader the bytes as they are stored, line ends included.
    std::ifstream In(Path, std::ios::binary);
    ASSERT_TRUE(In) << Path;
    std::stringstream Text;
    Text << In.rdbuf();
    TTypesForm F;
    F.Load(Text.str());
    for (const char* Name :
         {"StartMenuEffect", "SelectLevelToPlay", "TakeFishka", "TakeFishkaFromLevel",
          "PutFishkaOnLevel", "PutFishka", "BeforRotateFishka", "AfterRotateFishka",
          "MouseOnFishka", "MouseNotOnFishka", "BonusFirstTimeWork", "UnderRuleLighting",
          "BonusWork", "CardCursor", "FinishLevel"}) {
        bool Found = false;
        for (const TEffectType& T : F.Form.EffectTypes) Found = Found || T.Name == Name;
        EXPECT_TRUE(Found) << Name;
        F.Form.StartEffect(Name, Name, 0, 1);
    }
    for (int t = 0; t < 3; ++t) F.Engine.UpdateEffects();
    // Few pictures are loaded in this form; an effect whose picture is missing is skipped and does
    // not stop the drawing.
    F.Engine.DrawEffects();
}

}  // namespace
