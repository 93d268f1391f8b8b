#pragma once

#include <string>

// Appends the line Text + " " + Detail to the text file FileName ("debug.log") in the
// program folder, after the lines it already holds; the file is made when missing. The
// lines before are never rewritten, and a log that cannot be written raises nothing.
void AppendLogLine(const std::string& ProgramFolder, const std::string& FileName,
                   const std::string& Text, const std::string& Detail) noexcept;
