#pragma once

#include <string>

#include "engine/display_device.h"
#include "engine/surf_engine.h"
#include "platform/ddraw/window_handle.h"

// The main form. It owns every piece of long-lived state of the game; its methods are
// declared here, grouped by subsystem, and defined in the folder of their subsystem.
// A test makes its own form (no window is opened until the game runs it).
class TDDForm {
public:
    TDDForm();
    ~TDDForm();
    TDDForm(const TDDForm&) = delete;
    TDDForm& operator=(const TDDForm&) = delete;

    // ---- Resources and drawing engine: archives, display device, loading screen
    // (defined in archive/ and engine/) ----
    // Sets the device up in the window Wnd, full screen when FullScreenMode is 1.
    bool InitDirectDraw(HWND Wnd, int Width, int Height, int Bpp, int FullScreenMode);
    void DoneDirectDraw();
    void RestoreSurfaces();
    // The pictures of the list ListName of the game archive, then of the level archive.
    void LoadSurfaceList(const std::string& ListName);

    TDisplayDevice Display;
    TSurfEngine SurfEngine{Display};

    // ---- Shell: start and life cycle, loading, settings and log, frame loop, frame
    // composition, sound list (defined in shell/) ----

    // ---- Puzzle play and progress (defined in puzzle/) ----

    // ---- Interface and effects (defined in interface/) ----
};
