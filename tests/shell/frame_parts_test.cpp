/*
 * Checks the cut of a picture to the frame, the text of the frame rate line and the pacing of
 * ticks. The pacer is handed the time as a millisecond count, so ten seconds of passes are just a
 * loop with no real waiting.
 */
#include "shell/frame_parts.h"

#include <gtest/gtest.h>

#include <climits>

#include "shell/frame_pacer.h"

namespace {

struct CutCase {
    const char* What;
    int32_t X, Y, W, H, FrameW, FrameH;
    bool Shows;
    // Compared, like At, only where Shows is true. Both ends are included, in the picture's own
    // pixels: 30 wide at X 790 in a frame of 800 shows at 790 to 799, columns 0 to 9.
    TRect Src;
    TPoint At;
};

}  // namespace

TEST(FrameCut, EveryEdgeOfTheFrameCutsThePicture) {
    // The last two rows hold the extremes of int, where X + W or -X would no longer fit in 32
    // bits.
    const CutCase Cases[] = {
        {"inside", 10, 20, 30, 40, 800, 600, true, {0, 0, 29, 39}, {10, 20}},
        {"left edge", -12, 5, 30, 40, 800, 600, true, {12, 0, 29, 39}, {0, 5}},
        {"top edge", 5, -7, 30, 40, 800, 600, true, {0, 7, 29, 39}, {5, 0}},
        {"right edge", 790, 5, 30, 40, 800, 600, true, {0, 0, 9, 39}, {790, 5}},
        {"bottom edge", 5, 590, 30, 40, 800, 600, true, {0, 0, 29, 9}, {5, 590}},
        {"corner beyond both", 780, 590, 30, 40, 800, 600, true, {0, 0, 19, 9}, {780, 590}},
        {"a screen of 640 cuts at 639", 630, 5, 30, 40, 640, 480, true, {0, 0, 9, 39}, {630, 5}},
        {"wholly left", -40, 5, 30, 40, 800, 600, false, {40, 0, 29, 39}, {0, 5}},
        {"wholly below", 5, 600, 30, 40, 800, 600, false, {0, 0, 29, -1}, {5, 600}},
        {"far out", INT_MAX, INT_MIN, 30, 40, 800, 600, false, {}, {}},
        {"far left and up", INT_MIN, INT_MIN, 30, 40, 800, 600, false, {}, {}},
    };
    for (const CutCase& C : Cases) {
        TRect Src;
        TPoint At;
        EXPECT_EQ(CutToFrame(C.X, C.Y, C.W, C.H, C.FrameW, C.FrameH, Src, At), C.Shows) << C.What;
        if (C.Shows) {
            EXPECT_EQ(Src, C.Src) << C.What;
            EXPECT_EQ(At, C.At) << C.What;
        }
    }
}

TEST(FrameCut, FrameRateLineKeepsTwoSignificantDigits) {
    // From 100 up the rate is rounded and a zero after the point dropped: 125 gives 1.3E02, 199
    // gives 2E02.
    const std::pair<uint8_t, const char*> Cases[] = {
        {0, "FPS: 0 "},        {7, "FPS: 7 "},      {60, "FPS: 60 "},
        {99, "FPS: 99 "},      {100, "FPS: 1E02 "}, {120, "FPS: 1.2E02 "},
        {125, "FPS: 1.3E02 "}, {199, "FPS: 2E02 "}, {255, "FPS: 2.6E02 "},
    };
    for (const auto& [Rate, Text] : Cases) EXPECT_EQ(FPSText(Rate), Text) << int(Rate);
}

TEST(FramePacer, SixtyTicksASecondAtMostOnePerPass) {
    // Even 16 ms leaves 625 passes for 600 ticks, so one tick a pass can keep the rate.
    for (uint32_t PassMs : {1u, 5u, 16u}) {
        TFramePacer Pacer;
        const uint32_t Start = 0xFFFFF000u;  // the 32-bit count wraps during the run
        Pacer.Start(Start);
        int Ticks = 0, Passes = 0;
        for (uint32_t T = 0; T < 10000; T += PassMs, ++Passes) Ticks += Pacer.TakeTick(Start + T);
        EXPECT_LE(Ticks, Passes);
        EXPECT_NEAR(Ticks, 600, 2) << PassMs;
    }
}

TEST(FramePacer, AStallDropsTheMissedTicksAndTheWaitEndsAtTheNextTick) {
    TFramePacer Pacer;
    Pacer.Start(1000);
    EXPECT_TRUE(Pacer.TakeTick(1000));
    EXPECT_FALSE(Pacer.TakeTick(1001));
    EXPECT_EQ(Pacer.MsToNextTick(1001), 15u);
    // The ticks after the next fall due at the same pace, the next full second included.
    EXPECT_EQ(Pacer.TickDueAt(), 1016u);
    // The argument skips ticks beyond the next: 2 means the third after 1000, at 1000 + 3 * 1000 /
    // 60.
    EXPECT_EQ(Pacer.TickDueAt(2), 1050u);
    EXPECT_EQ(Pacer.TickDueAt(59), 2000u);
    // Two seconds without a pass: one tick, then the normal rate again, not a burst.
    EXPECT_TRUE(Pacer.TakeTick(3000));
    EXPECT_FALSE(Pacer.TakeTick(3001));
    int Ticks = 0;
    for (uint32_t T = 3001; T < 4000; ++T) Ticks += Pacer.TakeTick(T);
    EXPECT_NEAR(Ticks, 60, 1);
    EXPECT_LE(Pacer.MsToNextTick(4000), 17u);
}
