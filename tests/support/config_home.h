#pragma once

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

// Points XDG_CONFIG_HOME, where the registry stand-in keeps its values, at a folder of
// the test's own for as long as it lives.
class TConfigHome {
public:
    TConfigHome() {
        const char* Old = std::getenv("XDG_CONFIG_HOME");
        HadOld = Old != nullptr;
        if (Old) OldValue = Old;
        setenv("XDG_CONFIG_HOME", Folder.Path.c_str(), 1);
    }
    ~TConfigHome() {
        if (HadOld)
            setenv("XDG_CONFIG_HOME", OldValue.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    TConfigHome(const TConfigHome&) = delete;
    TConfigHome& operator=(const TConfigHome&) = delete;

    TempFolder Folder;

private:
    bool HadOld = false;
    std::string OldValue;
};
