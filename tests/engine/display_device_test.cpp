/*
 * Drives the form's display set-up and tear-down against a hidden window. InitDirectDraw fills in
 * Form.Display, a frame presented through it must show up in the primary surface, and
 * DoneDirectDraw lets the device object go. Each test has its own temporary program folder, which
 * is where the failure case looks for debug.log.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/ddraw/presenter.h"
#include "shell/dd_form.h"
#include "support/hidden_window.h"

namespace {

// The form on a hidden window, where it would show the game.
class DisplayDevice : public HiddenWindowTest {
protected:
    void SetUp() override {
        HiddenWindowTest::SetUp();
        Form.SurfEngine.ProgramFolder = Temp.Path.string();
    }
    void TearDown() override {
        // The display objects are let go before the base class tears down, while the form itself
        // lives on until the fixture is destroyed.
        Form.Display = TDisplayDevice{};
        HiddenWindowTest::TearDown();
    }

    TempFolder Temp;
    TDDForm Form;
};

}  // namespace

TEST_F(DisplayDevice, WindowedSetUpTakesTheClientAreaAndPresentsIntoIt) {
    ASSERT_TRUE(Form.InitDirectDraw(&Wnd, 800, 600, 32, 0));
    EXPECT_EQ(Form.Display.ScreenClientOrigin, (TPoint{100, 50}));
    EXPECT_EQ(Form.Display.ScreenClientRect, (TRect{100, 50, 900, 650}));
    EXPECT_TRUE(Form.Display.DDPrimary);
    EXPECT_FALSE(Form.Display.DDClipper);
    TSurface frame;
    ASSERT_TRUE(Form.SurfEngine.CreateSurface(Form.Display.DDObject, frame.Surface, 800, 600));
    // One marked byte is enough to show that Present copied the frame.
    frame.Surface->Pixels()[0] = 0x7F;
    Form.Display.Present(frame.Surface);
    EXPECT_EQ(Form.Display.DDPrimary->Pixels()[0], 0x7F);
    Form.RestoreSurfaces();
    Form.DoneDirectDraw();
    // Only the device object is dropped here; the primary surface stays set.
    EXPECT_FALSE(Form.Display.DDObject);
    EXPECT_TRUE(Form.Display.DDPrimary);
}

TEST_F(DisplayDevice, FullScreenSetUpAtTheOrigin) {
    // A stale origin shows that full-screen set-up really resets it to zero.
    Form.Display.ScreenClientOrigin = {5, 5};
    ASSERT_TRUE(Form.InitDirectDraw(&Wnd, 800, 600, 16, 1));
    EXPECT_EQ(Form.Display.ScreenClientOrigin, (TPoint{0, 0}));
    EXPECT_EQ(Form.Display.DDPrimary->BitCount(), 16);
    Form.DoneDirectDraw();
    EXPECT_FALSE(Form.InitDirectDraw(&Wnd, 800, 600, 8, 1));
}

TEST_F(DisplayDevice, WindowedScreenSurfaceThatCannotBeMadeIsLogged) {
    EXPECT_FALSE(Form.InitDirectDraw(nullptr, 800, 600, 32, 0));
    EXPECT_EQ(ReadFile(Temp.File("debug.log")), "DDERR_NOHWND \r\n");
}
