/*
 * Feeds made-up SDL events to a form and checks what its handlers receive: virtual key codes, code
 * page characters, wheel deltas, mouse buttons. The fixture opens a real window first, because
 * events are matched to the form by window id. Push then queues one event and processes it at
 * once, so a test can look at the result on its next line. The last test uses a form alone, with
 * no application or window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/vcl/application.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    // The window exists only after the first pass, so its id is read after that. The last call
    // clears the events its creation queued, before a test installs handlers.
    void SetUp() override {
        App.CreateForm(Form);
        ASSERT_TRUE(App.RunPasses(1, 0));
        WindowId = SDL_GetWindowID(Form.Handle());
        App.ProcessMessages();
    }

    // A failed assertion here leaves Push alone; the calling test runs on and is marked as failed.
    void Push(SDL_Event Event) {
        ASSERT_EQ(SDL_PushEvent(&Event), 1);
        App.ProcessMessages();
    }

    SDL_Event Key(SDL_Keycode Sym, uint16_t Mod) {
        SDL_Event Event{};
        Event.type = SDL_KEYDOWN;
        Event.key.windowID = WindowId;
        Event.key.keysym.sym = Sym;
        Event.key.keysym.mod = Mod;
        return Event;
    }

    SDL_Event Wheel(int Y, uint32_t Direction) {
        SDL_Event Event{};
        Event.type = SDL_MOUSEWHEEL;
        Event.wheel.windowID = WindowId;
        Event.wheel.y = Y;
        Event.wheel.direction = Direction;
        return Event;
    }

    // App comes first so that Form is destroyed before it, while the video is still running.
    TApplication App;
    TForm Form;
    uint32_t WindowId = 0;
};

TEST_F(InputTest, KeysArriveAsVirtualKeyCodesWithTheEventsModifiers) {
    struct Case {
        SDL_Keycode Sym;
        uint16_t Vk;
    };
    const Case Cases[] = {{SDLK_DELETE, 46}, {SDLK_F1, 112},      {SDLK_F10, 121},
                          {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
                          {SDLK_LEFT, 37},   {SDLK_DOWN, 40},     {SDLK_PAGEUP, 33},
                          {SDLK_HOME, 36},   {SDLK_a, 65},        {SDLK_5, 53}};
    uint16_t Seen = 0;
    TShiftState SeenShift = 0;
    Form.OnKeyDown = [&](TObject*, uint16_t& K, TShiftState Shift) {
        Seen = K;
        SeenShift = Shift;
    };
    for (const Case& C : Cases) {
        // Without the reset a lost key could pass on the value of the one before: Return and
        // keypad Enter both give 13.
        Seen = 0;
        Push(Key(C.Sym, KMOD_LALT));
        EXPECT_EQ(Seen, C.Vk) << SDL_GetKeyName(C.Sym);
        EXPECT_EQ(SeenShift, ssAlt);
    }
    // Left and right modifier keys set the same flags. They must come from the event, since no
    // real key is held down.
    Push(Key(SDLK_DELETE, KMOD_RSHIFT | KMOD_LCTRL));
    EXPECT_EQ(SeenShift, ssShift | ssCtrl);
}

TEST_F(InputTest, TypedTextArrivesInTheGamesCodePage) {
    std::string Typed;
    Form.OnKeyPress = [&](TObject*, char& C) { Typed += C; };
    SDL_Event Event{};
    Event.type = SDL_TEXTINPUT;
    Event.text.windowID = WindowId;
    // The first two characters become the single bytes E4 and 80, the third has no place in the
    // code page and is dropped, and z stays as it is.
    std::strcpy(Event.text.text, "\xC3\xA4\xE2\x82\xAC\xE4\xB8\xADz");  // ä € 中 z
    Push(Event);
    EXPECT_EQ(Typed, "\xE4\x80z");
}

TEST_F(InputTest, EditingKeysAlsoTypeTheirControlCharacter) {
    std::vector<int> Typed;
    Form.OnKeyPress = [&](TObject*, char& C) { Typed.push_back(static_cast<unsigned char>(C)); };
    Push(Key(SDLK_BACKSPACE, 0));
    Push(Key(SDLK_RETURN, 0));
    Push(Key(SDLK_DELETE, 0));
    // Delete is reported as a key but types no character.
    EXPECT_EQ(Typed, (std::vector<int>{8, 13}));
}

TEST_F(InputTest, WheelGivesSignedDeltasAndDropsSidewaysScrolling) {
    std::vector<int> Deltas;
    Form.OnMouseWheel = [&](TObject*, TShiftState, int Delta, int, int, bool&) {
        Deltas.push_back(Delta);
    };
    Push(Wheel(1, SDL_MOUSEWHEEL_NORMAL));
    Push(Wheel(0, SDL_MOUSEWHEEL_NORMAL));
    Push(Wheel(-2, SDL_MOUSEWHEEL_NORMAL));
    Push(Wheel(1, SDL_MOUSEWHEEL_FLIPPED));
    // One notch is 120. The event with y 0 makes no call, and a flipped direction turns the sign,
    // so 1 arrives as -120.
    EXPECT_EQ(Deltas, (std::vector<int>{120, -240, -120}));
}

TEST_F(InputTest, MouseButtonsCarryTheirButtonStateAndPosition) {
    std::vector<std::string> Log;
    auto Note = [&](const char* What, TMouseButton B, TShiftState S, int X, int Y) {
        Log.push_back(std::string(What) + " " + std::to_string(B) + " " + std::to_string(S) + " " +
                      std::to_string(X) + "," + std::to_string(Y));
    };
    Form.OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
        Note("down", B, S, X, Y);
    };
    Form.OnMouseUp = [&](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
        Note("up", B, S, X, Y);
    };
    SDL_Event Event{};
    Event.type = SDL_MOUSEBUTTONDOWN;
    Event.button.windowID = WindowId;
    Event.button.button = SDL_BUTTON_RIGHT;
    Event.button.clicks = 1;
    Event.button.x = 30;
    Event.button.y = 40;
    Push(Event);
    Event.type = SDL_MOUSEBUTTONUP;
    Push(Event);
    Event.button.button = 4;  // an extra button has no meaning for the game
    Push(Event);
    // The 16 is the right button's flag in the shift state. It is gone on release, when the button
    // no longer counts as held.
    EXPECT_EQ(Log, (std::vector<std::string>{"down 1 16 30,40", "up 1 0 30,40"}));
}

TEST_F(InputTest, EventsOfAnotherWindowAreNotTheForms) {
    int Keys = 0;
    Form.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++Keys; };
    SDL_Event Event = Key(SDLK_DELETE, 0);
    Event.key.windowID = WindowId + 100;
    Push(Event);
    EXPECT_EQ(Keys, 0);
}

TEST(Form, SettingThePositionIsReportedAtOnceWithoutAWindow) {
    TForm Form;
    int SeenLeft = -1;
    int SeenTop = -1;
    Form.OnMove = [&](TObject*) {
        SeenLeft = Form.Left();
        SeenTop = Form.Top();
    };
    Form.SetLeft(100);
    EXPECT_EQ(SeenLeft, 100);
    Form.SetTop(50);
    EXPECT_EQ(SeenTop, 50);
    int L, T, R, B;
    Form.ClientRectOnScreen(L, T, R, B);
    // The form starts at 800 x 600, so the right and bottom edges are 100 + 800 and 50 + 600.
    EXPECT_EQ((std::vector<int>{L, T, R, B}), (std::vector<int>{100, 50, 900, 650}));
    EXPECT_EQ(Form.Handle(), nullptr);
}

}  // namespace
