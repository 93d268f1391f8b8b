/*
 * Passes the form's device calls on to Display and loads surface lists through SurfEngine.
 */
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

bool TDDForm::InitDirectDraw(HWND Wnd, int Width, int Height, int Bpp, int FullScreenMode) {
    return Display.Init(Wnd, FullScreenMode == 1, Width, Height, Bpp, SurfEngine.ProgramFolder);
}

void TDDForm::DoneDirectDraw() { Display.Done(); }

void TDDForm::RestoreSurfaces() { Display.RestorePrimary(); }

void TDDForm::LoadSurfaceList(const std::string& ListName) {
    for (TFileFolder* folder : {SurfEngine.GameFolder, SurfEngine.LevelFolder}) {
        // The game folder is loaded first, so a null level folder throws after that list has been
        // taken in.
        if (!folder) throw Exception("Cannot load file (wrong file name)");
        SurfEngine.LoadSurfaceList(*folder, ListName);
    }
}
