#pragma once

#include <string>
#include <string_view>
#include <vector>

// Files and folders. Paths are the platform's own; the game's fixed names, written with
// backslashes, become platform paths through GamePath only, never a name a player typed.

// Folder + Name, each backslash of Name turned into the platform's separator.
std::string GamePath(const std::string& Folder, std::string_view Name);

// The folder of the running program, ending in the separator.
std::string ProgramFolderPath();

bool FileExists(const std::string& Path);  // a regular file (or a link to one)
bool DirectoryExists(const std::string& Path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool ForceDirectories(const std::string& Path);
// Removes a regular file only: a folder of the same name is left alone.
bool DeleteFile(const std::string& Path);

// Appends Line and a CR LF to the text file at Path in one write, making the file when it
// is missing; a last line without its end is ended first. Never raises: false when the line
// could not be written whole.
bool AppendTextLine(const std::string& Path, const std::string& Line) noexcept;

// Names of the regular files in Folder whose names end in Extension (".sav"; compared
// without regard to ASCII case), sorted without regard to case as the game lists them.
std::vector<std::string> ListFiles(const std::string& Folder, std::string_view Extension);
