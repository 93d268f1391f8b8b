#pragma once

#include <string>

// SDL's video, started once for the life of the program. The application holds the one
// owner; the progress window, the desktop query and the main window use the video it
// started and never start or stop it themselves, so that no window of the program ever
// sees the video system torn down and set up again under it.
class TVideoOwner {
public:
    TVideoOwner();
    ~TVideoOwner();
    TVideoOwner(const TVideoOwner&) = delete;
    TVideoOwner& operator=(const TVideoOwner&) = delete;

    bool Started() const { return FStarted; }
    // Why video could not start (no display, an unknown driver); empty once started.
    const std::string& Error() const { return FError; }

private:
    bool FStarted = false;
    std::string FError;
};

// True while an owner keeps video running: windows can be made and the desktop asked.
bool VideoRunning();
