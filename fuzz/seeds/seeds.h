#pragma once

#include <filesystem>
#include <string>

#include "shell/dd_form.h"

// Where one harness's seeds go; made when missing.
std::filesystem::path SeedFolder(const std::filesystem::path& Root, const std::string& Harness);
void WriteSeed(const std::filesystem::path& Folder, const std::string& Name,
               const std::string& Bytes);

// Saved games, the high-score table, options.cfg and the registry stand-in's file as the
// game writes them, over the shipped levels loaded into Form; Work is a scratch folder.
void MakePlayerFileSeeds(TDDForm& Form, const std::filesystem::path& Root,
                         const std::filesystem::path& Work);
