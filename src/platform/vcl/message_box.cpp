#include "platform/vcl/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/form.h"
#include "platform/winapi/code_page.h"

namespace {

// Driver is null when the variable is unset or SDL video has not started.
bool IsDummy(const char* Driver) { return Driver && std::strcmp(Driver, "dummy") == 0; }

}  // namespace

bool MessageBoxesHeadless() {
    const char* Headless = std::getenv("QUILLORA_HEADLESS");
    if (Headless && std::strcmp(Headless, "1") == 0) return true;
    // The dummy driver hands boxes to an outside helper that may wait for ever.
    return IsDummy(std::getenv("SDL_VIDEODRIVER")) || IsDummy(SDL_GetCurrentVideoDriver());
}

int MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags,
               const TForm* Owner) {
    const std::string Message = Windows1252ToUtf8(Text);
    const std::string Title = Windows1252ToUtf8(Caption);
    if (!MessageBoxesHeadless()) {
        uint32_t Kind = SDL_MESSAGEBOX_INFORMATION;
        if ((Flags & 0xF0) == MB_ICONERROR) Kind = SDL_MESSAGEBOX_ERROR;
        if ((Flags & 0xF0) == MB_ICONWARNING) Kind = SDL_MESSAGEBOX_WARNING;
        // A window still waiting for its first frame is not on the screen to hold the box.
        SDL_Window* Parent = Owner && Owner->OnScreen() ? Owner->Handle() : nullptr;
        if (SDL_ShowSimpleMessageBox(Kind, Title.c_str(), Message.c_str(), Parent) == 0)
            return IDOK;
    }
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Message.c_str());
    return IDOK;
}

void ShowMessage(const std::string& Text) { MessageBox(Text, "Quillora", MB_OK); }
