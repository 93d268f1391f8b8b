/*
 * Translates SDL key codes to Windows virtual-key codes. Letters, digits, F1 to F12 and keypad 1
 * to 9 are consecutive in both numberings, so an offset is enough for them. After a test for
 * keypad 0, the remaining keys are searched for in a table.
 */
#include "platform/vcl/key_map.h"

#include <SDL.h>

namespace {

struct TKeyPair {
    SDL_Keycode Sdl;
    uint16_t Vk;
};

// Left and right modifiers share one code, as do both Enter keys, so the table cannot be inverted
// to find the SDL key.
constexpr TKeyPair kKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},           {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},      {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},        {SDLK_LALT, 18},
    {SDLK_RALT, 18},          {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},      {SDLK_END, 35},          {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},           {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},          {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_LGUI, 91},         {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},   {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},     {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},  {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},       {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},       {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},  {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

}  // namespace

uint16_t VirtualKeyOf(int32_t SdlKey) {
    // SDL names letter keys by their lower-case character while Windows uses the capital: SDLK_c
    // is 2 past SDLK_a and gives 'A' + 2 = 67.
    if (SdlKey >= SDLK_a && SdlKey <= SDLK_z) return static_cast<uint16_t>('A' + SdlKey - SDLK_a);
    if (SdlKey >= SDLK_0 && SdlKey <= SDLK_9) return static_cast<uint16_t>('0' + SdlKey - SDLK_0);
    if (SdlKey >= SDLK_F1 && SdlKey <= SDLK_F12)
        return static_cast<uint16_t>(112 + SdlKey - SDLK_F1);
    // SDL places keypad 0 after keypad 9, so it needs its own test: this formula would give it 97
    // + 9 = 106, the code of keypad multiply.
    if (SdlKey >= SDLK_KP_1 && SdlKey <= SDLK_KP_9)
        return static_cast<uint16_t>(97 + SdlKey - SDLK_KP_1);
    if (SdlKey == SDLK_KP_0) return 96;
    for (const TKeyPair& Pair : kKeys)
        if (Pair.Sdl == SdlKey) return Pair.Vk;
    return 0;
}
