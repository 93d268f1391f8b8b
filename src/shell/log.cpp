/*
 * Appends one line to a text file in the program folder by reading the whole file, adding the line
 * and writing everything back.
 */
#include "shell/log.h"

#include <filesystem>

#include "platform/vcl/string_list.h"
#include "shell/settings.h"

void AppendLogLine(const std::string& ProgramFolder, const std::string& FileName,
                   const std::string& Text, const std::string& Detail) {
    const std::string path = ProgramPath(ProgramFolder, FileName);
    TStringList lines;
    if (std::filesystem::exists(path)) lines.LoadFromFile(path);
    lines.Add(Text + " " + Detail);
    lines.SaveToFile(path);
}
