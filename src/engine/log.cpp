#include "engine/log.h"

#include "platform/winapi/files.h"

void AppendLogLine(const std::string& ProgramFolder, const std::string& FileName,
                   const std::string& Text, const std::string& Detail) noexcept {
    try {
        // A log that cannot be written is lost: the failure being logged matters more.
        AppendTextLine(GamePath(ProgramFolder, FileName), Text + " " + Detail);
    } catch (...) {
    }
}
