/*
 * Drives the effect engine of a windowless form tick by tick and compares the effects' fields, the
 * flags of linked pieces and the pixels of the memory surface with expected values. An effect is
 * added first and then shaped through the setters, using the index that AddEffect returned.
 * UpdateEffects moves time on by one tick, while DrawEffects paints the present state. Dead
 * effects are erased from the vector, so an index or reference holds only until a tick removes
 * something or an add makes the vector grow. Every test builds its own form, so no effect, picture
 * or random state carries over.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "interface/effects_fixture.h"

namespace {

constexpr double Pi = std::numbers::pi;

// The engine takes its defaults from the form's generator, so a second generator with the same
// seed, asked in the same order, foretells them. Adding, dropping or swapping a draw inside
// AddEffect breaks this test even when every range stays right.
TEST(EffectEngine, AddEffectStartsRunningWithRandomDefaultsInTheirOrder) {
    TEffectsForm F;
    F.Form.Rnd = TRandom(11);
    TRandom Same(11);
    const int32_t I = F.Engine.AddEffect("Dot", 10, 0, 200, 20, -1, 0);
    const TEffect& E = F.Engine.Effects[size_t(I)];
    EXPECT_EQ(E.State, esvisible);
    EXPECT_EQ(E.CurrentFrame, 1);
    EXPECT_EQ(E.FramesNumber, 0);
    // A negative period means there is no tint pulse. That differs from a period of 0, which holds
    // the tint at its first value.
    EXPECT_EQ(E.TimeTrackChange, -1);
    // The ramp is cut to the lifetime.
    EXPECT_EQ(E.TimeTransChange, 10);
    // The step spreads the whole change over the shortened ramp, not over the 20 ticks asked for:
    // (200 - 0) / 10 = 20.
    EXPECT_DOUBLE_EQ(E.TransStep, 20.0);
    // The draws go vertical start, horizontal start, vertical target, both radii, horizontal
    // target. Declarators of one declaration are evaluated from left to right, so the order is
    // certain here, as it would not be among function arguments.
    const int CY = Same.Random(600), CX = Same.Random(800), TY = Same.Random(400) - 200;
    const int RA = Same.Random(100) + 1, RB = Same.Random(100) + 1, TX = Same.Random(400) - 200;
    EXPECT_EQ(E.ShiftX, CX);
    EXPECT_EQ(E.ShiftY, CY);
    EXPECT_EQ(E.ToX, TX);
    EXPECT_EQ(E.ToY, TY);
    EXPECT_EQ(E.A, RA);
    EXPECT_EQ(E.B, RB);
    EXPECT_EQ(E.TimeToMove, 300);
    EXPECT_EQ(E.EllipseCounter, 1);
    // Choosing round motion is what advances the counter; adding the effect alone leaves it at 1.
    F.Engine.SetEffectModes(I, tcline, mtround);
    EXPECT_EQ(F.Engine.Effects[size_t(I)].EllipseCounter, 2);

    // A ramp time of 0 means no ramp at all: the opacity stays at its starting value of 90 and
    // does not jump to 200.
    const int32_t Flat = F.Engine.AddEffect("Dot", 5, 90, 200, 0, -1, 0);
    F.Engine.SetEffectModes(Flat, tcline, mtellipse);
    for (int t = 0; t < 3; ++t) F.Engine.UpdateEffects();
    EXPECT_DOUBLE_EQ(F.Engine.Effects[size_t(Flat)].CurrentTrans, 90);
}

TEST(EffectEngine, SettersIgnoreIndexesOutsideTheArray) {
    TEffectsForm F;
    F.Still("Dot", 1, 2);
    const std::vector<TEffect> Before = F.Engine.Effects;
    // With one effect stored, 1 is the first index past the end. The value -1 matters because an
    // unchecked conversion to size_t would turn it into a huge position.
    for (int32_t I : {-1, 1, 99}) {
        F.Engine.SetEffectPos(I, 5, 5, 5, 5);
        F.Engine.SetEffectMotion(I, 5, 5, 5, 5, 1, 5, 5);
        F.Engine.SetEffectFrames(I, 5, 5);
        F.Engine.SetEffectPulse(I, 5, 5, 5, 5);
        F.Engine.SetEffectModes(I, tcsinus, mtround);
        F.Engine.SetEffectBallistic(I, 5, 5, 5, 5);
        F.Engine.DeleteEffect(I);
    }
    ASSERT_EQ(F.Engine.Effects.size(), 1u);
    EXPECT_EQ(F.Engine.Effects[0].ShiftX, Before[0].ShiftX);
    EXPECT_EQ(F.Engine.Effects[0].MoveType, Before[0].MoveType);
}

// A lifetime of N lasts through N ticks and the effect is erased in the one after: 3 survives
// three calls and goes in the fourth, 0 goes in the first, and -1 does not run out.
TEST(EffectEngine, LifetimesAndThePieceFlag) {
    TEffectsForm F;
    F.Pieces(3);
    const int32_t Three = F.Engine.AddEffect("Dot", 3, 255, 255, 0, 0, 0);
    F.Engine.SetEffectModes(Three, tcline, mtellipse);
    // These two stand next to each other in the vector, so a removal loop that steps on after
    // erasing the first would miss the second.
    F.Engine.AddEffect("Dot", 0, 255, 255, 0, 1, 0);
    F.Engine.AddEffect("Dot", 0, 255, 255, 0, 2, 0);
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 0);  // no delay: flagged from the next tick
    F.Engine.UpdateEffects();
    // Both dead neighbours go in one tick and show their pieces again.
    ASSERT_EQ(F.Engine.Effects.size(), 1u);
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 1);
    EXPECT_EQ(F.Form.Fishkas[1].UnderEffect, 0);
    EXPECT_EQ(F.Form.Fishkas[2].UnderEffect, 0);
    F.Engine.UpdateEffects();
    F.Engine.UpdateEffects();
    EXPECT_EQ(F.Engine.Effects.size(), 1u);
    F.Engine.UpdateEffects();
    EXPECT_TRUE(F.Engine.Effects.empty());
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 0);

    // Another running effect on the same piece keeps it hidden; a link past the pieces
    // is never touched.
    F.Engine.AddEffect("Dot", 0, 255, 255, 0, 0, 0);
    F.Engine.AddEffect("Dot", -1, 255, 255, 0, 0, 0);
    F.Engine.AddEffect("Dot", -1, 255, 255, 0, 7, 0);
    F.Engine.UpdateEffects();
    EXPECT_EQ(F.Engine.Effects.size(), 2u);
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 1);
}

// The delay is used up before anything else happens. Five ticks only count it down, and the sixth
// makes the first step of 50 / 10 = 5. The picture is drawn during the wait, but the text appears
// only once the effect runs.
TEST(EffectEngine, ADelayedEffectHidesItsPieceAndStandsStillWithoutText) {
    TEffectsForm F;
    F.Add("Dot", 4, 4);
    F.Add("Font", 8, 4);
    // The font refers to the 8 by 4 striped picture by name. None of its columns is black, so even
    // a space leaves visible pixels.
    F.Engine.Fonts.push_back({"Font", {0, 8}, 4});
    F.Pieces(1);
    const int32_t I = F.Engine.AddEffect("Dot", 10, 255, 255, 0, 0, 5);
    F.Engine.SetEffectPos(I, 100, 100, 0, 0);
    F.Engine.SetEffectMotion(I, 50, 0, 0, 0, 1, 10, 0);
    F.Engine.SetEffectFrames(I, 1, 1);
    F.Engine.SetEffectModes(I, tcline, mtline);
    // This reference is good only while no effect is added or removed, since either could move or
    // erase the element.
    TEffect& E = F.Engine.Effects[size_t(I)];
    E.Text = " ";
    E.TextFont = "Font";
    E.TextX = 300;
    E.TextY = 300;
    E.TextColor = 0xFFFFFF;
    // A delayed effect flags its piece before the first tick, whereas one without a delay does so
    // in the next tick.
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 1);
    for (int t = 0; t < 4; ++t) F.Engine.UpdateEffects();
    F.Engine.DrawEffects();
    EXPECT_EQ(F.Screen(100, 100), TEffectsForm::Column(0));
    EXPECT_EQ(F.Screen(300, 300), 0u);
    F.Engine.UpdateEffects();
    // The fifth tick ends the wait but neither moves the effect nor takes from its lifetime.
    EXPECT_DOUBLE_EQ(F.Engine.Effects[0].X, 0);
    EXPECT_EQ(F.Engine.Effects[0].TimeToLive, 10);
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 1);
    F.Engine.UpdateEffects();
    EXPECT_DOUBLE_EQ(F.Engine.Effects[0].X, 5);
    F.Engine.DrawEffects();
    EXPECT_NE(F.Screen(300, 300), 0u);
}

// The clones share the centre, the radii and the timing, and differ in their start angle: clone k
// of 4 begins at k * 2 * Pi / 4.
TEST(EffectEngine, RingClonesSpreadOverTheEllipse) {
    TEffectsForm F;
    F.Add("Dot", 4, 4);
    F.Engine.AddRingClones("Dot", "Ring", 4, 200, 150, 30, 20, 1, 0.5, 40, 80, 1, 1, 10, 250, 60,
                           3);
    ASSERT_EQ(F.Engine.Effects.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const TEffect& E = F.Engine.Effects[k];
        EXPECT_NEAR(E.StartAngle, Pi / 2 * double(k), 1e-12);
        EXPECT_EQ(E.Name, "Ring");
        EXPECT_EQ(E.Follow, 3);
        EXPECT_EQ(E.TransChange, tcsinus);
        EXPECT_EQ(E.MoveType, mtround);
        EXPECT_EQ(E.ShiftX, 200);
        EXPECT_EQ(E.TimeTransChange, 40);  // the wave period, cut to the lifetime
    }
    // Placed on the ellipse with its own start angle.
    EXPECT_NEAR(F.Engine.Effects[1].X, std::cos(Pi / 2 - Pi) * 30, 1e-9);
    // X and Y are offsets from the centre in ShiftX and ShiftY. For clone 1 the angle is Pi / 2 -
    // Pi = -Pi / 2, which gives an offset of 0 across and -20 down.
    EXPECT_NEAR(F.Engine.Effects[1].Y, std::sin(Pi / 2 - Pi) * 20, 1e-9);

    // A picture that is not loaded and a count of 0 both add nothing, so the four clones from
    // above remain alone.
    F.Engine.AddRingClones("Missing", "Ring", 4, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0);
    F.Engine.AddRingClones("Dot", "Ring", 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0);
    EXPECT_EQ(F.Engine.Effects.size(), 4u);
}

// The starting speed keeps the length of the vector: (3, 4) has length 5, and so have the expected
// (4, -3) and (5, 0). The sign of VecX makes no difference, and a single spark gets the whole
// length sideways.
TEST(EffectEngine, SparkFansStartFromTheVectorsLengthAndHeight) {
    struct Case {
        int32_t VecX, VecY, Count;
        double DX, DY;
    } Cases[] = {{3, 4, 3, 4, -3}, {-3, 4, 3, 4, -3}, {3, 4, 1, 5, 0}, {0, 0, 3, 0, 0}};
    for (const Case& C : Cases) {
        TEffectsForm F;
        F.Add("Spark", 2, 2);
        F.Engine.AddSparkClones("Spark", "Fan", C.Count, C.VecX, C.VecY, 0, 400, 300, 1, 1, 255, 0,
                                10, 2);
        ASSERT_EQ(F.Engine.Effects.size(), size_t(C.Count));
        // The fan angle is 0 here, so all sparks of one fan start with the same speed and a single
        // expected pair serves for each of them.
        for (const TEffect& E : F.Engine.Effects) {
            EXPECT_NEAR(E.DX, C.DX, 1e-9) << C.VecX << "," << C.VecY;
            EXPECT_NEAR(E.DY, C.DY, 1e-9) << C.VecX << "," << C.VecY;
            // Sparks have neither a travel time nor a lifetime of their own; they end by leaving
            // the screen.
            EXPECT_EQ(E.TimeToMove, -1);
            EXPECT_EQ(E.TimeToLive, -1);
            EXPECT_DOUBLE_EQ(E.GravityY, 2.0);
        }
    }
    // A spark thrown with no vector starts at rest and falls.
    TEffectsForm F;
    F.Add("Spark", 2, 2);
    F.Engine.AddSparkClones("Spark", "Fan", 2, 0, 0, 1.0, 400, 300, 1, 1, 255, 0, 10, 0);
    // A tick moves the spark by its present speed and only then adds the gravity of 2. The first
    // tick leaves Y at 0 with DY 2, the second brings Y to 2 and DY to 4.
    F.Engine.UpdateEffects();
    F.Engine.UpdateEffects();
    EXPECT_DOUBLE_EQ(F.Engine.Effects[0].Y, 2);
    EXPECT_DOUBLE_EQ(F.Engine.Effects[0].X, 0);
    EXPECT_DOUBLE_EQ(F.Engine.Effects[1].DY, 4);
}

TEST(EffectEngine, SparksDieAtTheTopRightAndBottomButNotTheLeft) {
    TEffectsForm F;
    F.Add("Spark", 2, 10);
    const auto Spark = [&](int32_t X, int32_t Y, double DX, double DY) {
        // The lifetime of -1 leaves the screen edges as the only thing that can end these sparks.
        const int32_t I = F.Engine.AddEffect("Spark", -1, 255, 255, 0, -1, 0);
        F.Engine.SetEffectPos(I, X, Y, 0, 0);
        F.Engine.SetEffectBallistic(I, DX, DY, 0, 2);
        F.Engine.SetEffectModes(I, tcline, mtspark);
        F.Engine.Effects[size_t(I)].Name = std::to_string(X);
    };
    Spark(100, 20, 0, -13);  // rises to y 7, inside its own height of the top
    // One tick puts this spark at 100 - 200 = -100, fully off the left side, and it has to live on
    // until it falls past the bottom.
    Spark(100, 300, -200, 0);
    // 795 + 6 = 801 lies beyond the right edge at 800.
    Spark(795, 300, 6, 0);
    F.Engine.UpdateEffects();
    ASSERT_EQ(F.Engine.Effects.size(), 1u);
    EXPECT_EQ(F.Engine.Effects[0].Name, "100");
    // The count starts at 1 for the tick already made above. The bound of 100 keeps a spark that
    // does not die from hanging the test.
    int Ticks = 1;
    while (!F.Engine.Effects.empty() && Ticks < 100) {
        F.Engine.UpdateEffects();
        ++Ticks;
    }
    // Falls from 300 by 0, 2, 4 ... : past 600 in the 18th tick.
    EXPECT_EQ(Ticks, 18);
}

// Frames count from 1, and after the last one the first returns. With 3 frames of 2 ticks, the
// seventh look sees frame 1 again. A frame time of 0 means the frame does not turn.
TEST(EffectEngine, FramesTurnOverAtTheirPace) {
    TEffectsForm F;
    // No picture of this name is loaded: turning the frames works on the counters alone and needs
    // no surface.
    const int32_t I = F.Still("Strip", 0, 0);
    F.Engine.SetEffectFrames(I, 3, 2);
    const int32_t Stuck = F.Still("Strip", 0, 0);
    F.Engine.SetEffectFrames(Stuck, 3, 0);
    std::vector<int> Seen;
    for (int t = 0; t < 7; ++t) {
        // The frame is noted before the tick, so the first entry is the one the effect starts
        // with.
        Seen.push_back(F.Engine.Effects[0].CurrentFrame);
        EXPECT_EQ(F.Engine.Effects[1].CurrentFrame, 1);
        F.Engine.UpdateEffects();
    }
    EXPECT_EQ(Seen, (std::vector<int>{1, 1, 2, 2, 3, 3, 1}));
}

// Each source column has its own colour, so one screen pixel tells which column landed there. At X
// -30 the copy has to begin with column 30. At X 750 only 50 columns fit, and the last of them is
// 49. Four frames in 100 columns are 25 wide each, so frame 2 covers columns 25 to 49.
TEST(EffectEngine, DrawingClipsTheSourceToTheScreen) {
    struct Case {
        int32_t X, Frames, Frame;
        int32_t ScreenX, SourceColumn;
    } Cases[] = {
        {-30, 1, 1, 0, 30},    // left edge cut
        {750, 1, 1, 799, 49},  // right edge cut
        {750, 1, 1, 750, 0},
        {100, 4, 2, 100, 25},  // second of four frames
        {100, 4, 2, 124, 49},
        {100, 0, 1, 199, 99},  // no frame count: the whole picture as one frame
    };
    for (const Case& C : Cases) {
        TEffectsForm F;
        F.Add("Wide", 100, 10);
        const int32_t I = F.Still("Wide", C.X, 50);
        F.Engine.SetEffectFrames(I, uint8_t(C.Frames), 1);
        F.Engine.Effects[size_t(I)].CurrentFrame = uint8_t(C.Frame);
        F.Engine.DrawEffects();
        EXPECT_EQ(F.Screen(C.ScreenX, 55), TEffectsForm::Column(C.SourceColumn)) << C.X;
        if (C.Frames == 4) {
            // Frame 2 ends at screen column 124; a colour at 125 would be the start of frame 3
            // spilling over.
            EXPECT_EQ(F.Screen(125, 55), 0u);
        }
    }
}

// The memory surface stays 800 by 600 whatever the settings say, so clipping has to respect the
// surface. Clipped only to 1024 by 768, this picture would reach 20 columns and 20 rows beyond it.
// The last visible column is 799 - 780 = 19.
TEST(EffectEngine, ALargerScreenSettingStillDrawsInsideTheMemorySurface) {
    TEffectsForm F;
    F.Form.Settings.ScreenWidth = 1024;
    F.Form.Settings.ScreenHeight = 768;
    F.Add("Dot", 40, 40);
    F.Still("Dot", 780, 580);
    F.Engine.DrawEffects();
    EXPECT_EQ(F.Screen(799, 599), TEffectsForm::Column(19));
}

TEST(EffectEngine, AMissingPictureSkipsOnlyItsOwnEffect) {
    TEffectsForm F;
    F.Add("Dot", 4, 4);
    F.Pieces(1);
    // The missing picture comes first, so a drawing loop that gave up there would leave the second
    // effect undrawn.
    F.Still("Missing", 10, 10);
    F.Still("Dot", 20, 20);
    F.Engine.DrawEffects();
    EXPECT_EQ(F.Screen(20, 20), TEffectsForm::Column(0));

    // A spark without its picture does not stop the tick: the dead go, the linked hide.
    F.Engine.Effects.clear();
    // The test against the top edge uses the height of the picture, so for a spark a missing
    // picture matters in UpdateEffects as well as in DrawEffects.
    const int32_t S = F.Engine.AddEffect("Missing", -1, 255, 255, 0, -1, 0);
    F.Engine.SetEffectPos(S, 10, 500, 0, 0);
    F.Engine.SetEffectModes(S, tcline, mtspark);
    F.Engine.AddEffect("Dot", 0, 255, 255, 0, -1, 0);
    F.Engine.AddEffect("Dot", -1, 255, 255, 0, 0, 0);
    F.Engine.UpdateEffects();
    EXPECT_EQ(F.Engine.Effects.size(), 2u);
    EXPECT_EQ(F.Form.Fishkas[0].UnderEffect, 1);
}

TEST(EffectEngine, TintPulseAndOpacityWave) {
    TEffectsForm F;
    const int32_t Plain = F.Still("Dot", 0, 0);
    const int32_t Flat = F.Still("Dot", 0, 0);
    // A period of 0 holds the tint at its first value, 70, and 200 is not approached.
    F.Engine.SetEffectPulse(Flat, 0, 70, 200, 0x0000FF);
    const int32_t Pulse = F.Still("Dot", 0, 0);
    F.Engine.SetEffectPulse(Pulse, 4, 40, 240, 0x0000FF);
    const int32_t Wave = F.Engine.AddEffect("Dot", -1, 20, 220, 4, -1, 0);
    F.Engine.SetEffectModes(Wave, tcsinus, mtellipse);
    std::vector<double> Track, Trans;
    for (int t = 0; t < 5; ++t) {
        F.Engine.UpdateEffects();
        Track.push_back(F.Engine.Effects[size_t(Pulse)].CurrentTrack);
        Trans.push_back(F.Engine.Effects[size_t(Wave)].CurrentTrans);
    }
    EXPECT_DOUBLE_EQ(F.Engine.Effects[size_t(Plain)].CurrentTrack, 0);
    EXPECT_DOUBLE_EQ(F.Engine.Effects[size_t(Flat)].CurrentTrack, 70);
    // Both waves have a period of 4 and begin at their lowest value. The tint has its middle at
    // (40 + 240) / 2 = 140 and swings by 100, giving low, middle, high, middle and low again in
    // the fifth tick.
    const std::vector<double> WantTrack{40, 140, 240, 140, 40}, WantTrans{20, 120, 220, 120, 20};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(Track[i], WantTrack[i], 1e-9);
        EXPECT_NEAR(Trans[i], WantTrans[i], 1e-9);
    }
}

// Effects belonging to a removed bonus are not erased at once but given 20 ticks to fade. Erasing
// them is left to the normal end of their lifetime.
TEST(EffectEngine, RemovingABonusFadesItsPulsesOut) {
    TEffectsForm F;
    F.Pieces(2);
    F.Form.Level.Bonuses.push_back({0, 0, 1, 0, 0});
    const int32_t I = F.Still("Dot", 0, 0);
    // The name is what ties the effect to the bonus. The second effect has no such name and must
    // keep its endless lifetime.
    F.Engine.Effects[size_t(I)].Name = "BonusEffect0/1";
    F.Engine.Effects[size_t(I)].CurrentTrans = 200;
    F.Still("Dot", 0, 0);
    F.Form.RemoveBonus(0);
    const TEffect& E = F.Engine.Effects[size_t(I)];
    EXPECT_EQ(E.TimeToLive, 20);
    // The fade begins at the present opacity of 200 and not at the 255 the effect was added with,
    // so the step is -200 / 20 = -10 and there is no jump.
    EXPECT_DOUBLE_EQ(E.TransBegin, 200);
    EXPECT_DOUBLE_EQ(E.TransStep, -10);
    EXPECT_EQ(E.TimeTransChange, 20);
    EXPECT_EQ(F.Engine.Effects[1].TimeToLive, -1);
    // Twenty ticks bring the opacity to 0 with the effect still in the vector; the next one erases
    // it.
    for (int t = 0; t < 20; ++t) F.Engine.UpdateEffects();
    ASSERT_EQ(F.Engine.Effects.size(), 2u);
    EXPECT_NEAR(F.Engine.Effects[0].CurrentTrans, 0, 1e-9);
    F.Engine.UpdateEffects();
    EXPECT_EQ(F.Engine.Effects.size(), 1u);
}

// The frame of the effects alone, drawn afresh.
std::vector<uint8_t> DrawnEffects(TEffectsForm& F) {
    IDirectDrawSurface7& S =
        *F.Engine.Surfaces[size_t(F.Engine.IndexOfSurface("MemorySurface"))].Surface;
    // Pitch times height also covers any padding at the end of the rows, which is zeroed too and
    // so cannot make two equal frames differ.
    const size_t Bytes = size_t(S.Pitch()) * size_t(S.Height());
    std::fill_n(S.Pixels(), Bytes, uint8_t(0));
    F.Engine.DrawEffects();
    // The bytes are copied out, so drawing into the same surface later does not alter a frame kept
    // for comparison.
    return {S.Pixels(), S.Pixels() + Bytes};
}

// What the loop may sleep through: every tick foreseen to leave the drawing as it is does,
// and where the foresight ends on a frame turn or an end, the next tick changes it.
TEST(EffectEngine, TicksForeseenToLeaveTheDrawingAsItIs) {
    constexpr int32_t Limit = 10;
    const struct {
        const char* What;
        // Alters a still effect that was just added. Lambdas without captures convert to this
        // plain pointer, so form and effect have to come in as arguments.
        void (*Make)(TEffectsForm&, TEffect&);
        // The expected forecast, capped at Limit. It may be lower than the truth but must not be
        // higher, or a visible change would be slept through.
        int32_t Alike;
        // When false, the tick after the forecast is simply not checked; the drawing may still
        // change in it.
        bool ChangesAfter;
    } Cases[] = {
        {"a still picture", [](TEffectsForm&, TEffect&) {}, Limit, false},
        {"six frames of eight ticks",
         [](TEffectsForm&, TEffect& E) {
             E.FramesNumber = 6;
             // The time within the frame starts at 0 and the eighth tick turns it, which leaves 7
             // ticks alike.
             E.TimeFrameChange = 8;
         },
         7, true},
        {"five ticks into a frame",
         [](TEffectsForm&, TEffect& E) {
             E.FramesNumber = 6;
             E.TimeFrameChange = 8;
             // With 5 of the 8 ticks gone, two more still show the same frame and the third turns
             // it.
             E.CurrentFrameTime = 5;
         },
         2, true},
        {"frames that never turn",
         [](TEffectsForm&, TEffect& E) {
             E.FramesNumber = 3;
             E.TimeFrameChange = 0;
         },
         Limit, false},
        {"three ticks to live", [](TEffectsForm&, TEffect& E) { E.TimeToLive = 3; }, 3, true},
        {"its last tick", [](TEffectsForm&, TEffect& E) { E.TimeToLive = 0; }, 0, false},
        {"out of sight", [](TEffectsForm&, TEffect& E) { E.State = esinvisible; }, Limit, false},
        {"a ramp between equal opacities", [](TEffectsForm&, TEffect& E) { E.TimeTransChange = 4; },
         Limit, false},
        {"a fade",
         [](TEffectsForm&, TEffect& E) {
             E.TimeTransChange = 4;
             E.TransStep = -5;
         },
         0, false},
        {"an opacity wave",
         [](TEffectsForm&, TEffect& E) {
             E.TimeTransChange = 4;
             // Both ends of this wave are 255, so it would look flat, yet any running wave is
             // forecast as 0.
             E.TransChange = tcsinus;
         },
         0, false},
        {"a tint pulse", [](TEffectsForm&, TEffect& E) { E.TimeTrackChange = 4; }, 0, false},
        {"a line",
         [](TEffectsForm&, TEffect& E) {
             E.MoveType = mtline;
             E.TimeToMove = 10;
             E.DX = 3;
         },
         0, false},
        {"a circle",
         [](TEffectsForm&, TEffect& E) {
             E.MoveType = mtround;
             E.TimeToMove = 40;
             E.A = E.B = 20;
         },
         0, false},
        {"waiting to start", [](TEffectsForm&, TEffect& E) { E.WaitBeforStart = 5; }, 0, false},
        {"a linked piece",
         [](TEffectsForm& F, TEffect& E) {
             F.Pieces(1);
             // The effect's own picture stands still here, but a link to a piece is enough to
             // bring the forecast down to 0.
             E.FishkaUnderEffect = 0;
         },
         0, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TEffectsForm F;
        F.Add("Strip", 60, 10);
        C.Make(F, F.Engine.Effects[size_t(F.Still("Strip", 100, 100))]);
        // The forecast counts from the present state, so it is asked for before the first tick.
        ASSERT_EQ(F.Engine.TicksDrawnAlike(Limit), C.Alike);
        const std::vector<uint8_t> Before = DrawnEffects(F);
        for (int32_t t = 1; t <= C.Alike; ++t) {
            F.Engine.UpdateEffects();
            ASSERT_TRUE(DrawnEffects(F) == Before) << "tick " << t;
        }
        if (!C.ChangesAfter) continue;
        F.Engine.UpdateEffects();
        EXPECT_FALSE(DrawnEffects(F) == Before);
    }

    TEffectsForm F;
    EXPECT_EQ(F.Engine.TicksDrawnAlike(Limit), Limit) << "no effect";
    F.Add("Strip", 60, 10);
    F.Engine.SetEffectFrames(F.Still("Strip", 0, 0), 6, 8);
    // The frames alone would allow 7 ticks, but this effect has only 3 to live, and the smallest
    // value decides.
    F.Still("Strip", 0, 50, 3);
    EXPECT_EQ(F.Engine.TicksDrawnAlike(Limit), 3) << "the soonest change of all";
}

}  // namespace
