// The program block: set how memory goes back, make the main form, run the application's
// loop, and at the end let the display go before the form.
#include <memory>

#include "platform/winapi/memory.h"
#include "shell/dd_form.h"

int main() {
    ReturnFreedMemoryAtOnce();
    auto DDForm = std::make_unique<TDDForm>();
    DDForm->Application.CreateForm(*DDForm);
    // A start-up that failed has shown its error and ended the program.
    if (!DDForm->Application.Terminated()) DDForm->Application.Run();
    DDForm->ReleaseDirectDraw();
    const bool Failed = DDForm->EndedByFailure || DDForm->Application.StartFailed();
    DDForm.reset();
    return Failed ? 1 : 0;
}
