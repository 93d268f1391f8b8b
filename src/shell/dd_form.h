#pragma once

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


    // ---- Shell: start and life cycle, loading, settings and log, frame loop, frame
    // composition, sound list (defined in shell/) ----


    // ---- Puzzle play and progress (defined in puzzle/) ----


    // ---- Interface and effects (defined in interface/) ----

};
