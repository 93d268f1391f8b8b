#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/ddraw/presenter.h"
#include "platform/ddraw/window_handle.h"

// A hidden 800 x 600 window of the dummy video driver at (100, 50), as the form would make it.
class HiddenWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Video = TVideoSubsystem::Start();
        ASSERT_TRUE(Video) << SDL_GetError();
        Window = SDL_CreateWindow("t", 100, 50, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(Window) << SDL_GetError();
        Wnd.Window = Window;
    }
    void TearDown() override {
        if (Window) SDL_DestroyWindow(Window);
    }

    std::shared_ptr<TVideoSubsystem> Video;
    SDL_Window* Window = nullptr;
    HWND_ Wnd;
};
