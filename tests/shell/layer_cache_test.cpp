#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "program_fixture.h"

namespace {

// The game played through a few screens; at every step the frame composed again only where
// its calls changed since the step before must be byte for byte the frame composed call by
// call.
class LayerCache : public ProgramFolderTest {
public:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CreateToStartMenu(Form));
    }

    std::vector<uint8_t> Compose(bool Cached) {
        Form.SurfEngine.LayerCacheEnabled = Cached;
        Form.RenderFrame();
        const IDirectDrawSurface7& F = *SurfaceNamed(Form, "MemorySurface")->Surface;
        const uint8_t* P = F.Pixels();
        return {P, P + size_t(F.Pitch()) * size_t(F.Height())};
    }

    // First through the layer the step before left, then from scratch, then through the cache
    // again: once to make the layer, once reusing it.
    void ExpectSameFrames(const char* Step) {
        SCOPED_TRACE(Step);
        const std::vector<uint8_t> AfterLastStep = Compose(true);
        const std::vector<uint8_t> Scratch = Compose(false);
        EXPECT_TRUE(AfterLastStep == Scratch);
        EXPECT_TRUE(Compose(true) == Scratch);
        EXPECT_TRUE(Compose(true) == Scratch);
    }

    TDDForm Form;
};

}  // namespace

TEST_F(LayerCache, EveryScreenComposesAsFromScratch) {
    ExpectSameFrames("start menu");
    for (int Tick = 0; Tick < 3; ++Tick) {
        Form.GameTick();
        ExpectSameFrames("the start menu's effects moving");
    }
    Form.CmdStartGame();
    Form.ShowHowToPlay = false;
    ASSERT_EQ(Form.Game.State, 1);
    ExpectSameFrames("level map");
    ASSERT_FALSE(Form.Game.Accessible.empty());
    const TRect Card = Form.Game.Cards[size_t(Form.Game.Accessible[0])].Rect;
    Form.FormMouseMove(&Form, {}, (Card.Left + Card.Right) / 2, (Card.Top + Card.Bottom) / 2);
    ExpectSameFrames("a card under the cursor");
    Form.FormMouseUp(&Form, mbLeft, {}, (Card.Left + Card.Right) / 2, (Card.Top + Card.Bottom) / 2);
    ASSERT_EQ(Form.Game.State, 2);
    ASSERT_FALSE(Form.Fishkas.empty());
    ExpectSameFrames("a level");
    TPoint Center;
    Form.GetFishkaCenter(0, Center);
    Center.X += Form.Fishkas[0].X;
    Center.Y += Form.Fishkas[0].Y;
    Form.FormMouseMove(&Form, {}, Center.X, Center.Y);
    Form.Application.RunPasses(5, 0);
    ExpectSameFrames("a piece under the cursor");
    Form.FormMouseDown(&Form, mbLeft, {}, Center.X, Center.Y);
    ASSERT_GE(Form.HeldFishka, 0) << "state " << int(Form.Game.State);
    for (int Step = 0; Step < 4; ++Step) {
        Form.GameTick();
        Form.FormMouseMove(&Form, {}, Center.X + 40 * Step, Center.Y - 10 * Step);
        ExpectSameFrames("the held piece moving while the effects run");
    }
    // Dropped where it is: over the board it may lie there, else it goes back loose.
    Form.FormMouseDown(&Form, mbLeft, {}, Center.X + 120, Center.Y - 30);
    Form.FormMouseUp(&Form, mbLeft, {}, Center.X + 120, Center.Y - 30);
    ExpectSameFrames("the piece put down");
    // A picture the layer reads changes under the same calls.
    IDirectDrawSurface7& Back = *SurfaceNamed(Form, "GameStateBackground")->Surface;
    std::memset(Back.Pixels() + 100 * Back.Pitch(), 0x5A, size_t(Back.Pitch()) * 3);
    ExpectSameFrames("the background changed");
    uint16_t F1 = 112;
    Form.FormKeyDown(&Form, F1, {});
    Form.Application.RunPasses(2, 0);
    ExpectSameFrames("a window over the level");
}
