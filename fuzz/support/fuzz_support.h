#pragma once

// What every harness shares: a scratch folder of its own, a form with no window, and the
// shipped data loaded once through the game's own readers, from which each input gets a
// fresh form.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/file_folder.h"
#include "shell/dd_form.h"

// The harness's own folder under the system's temporary folder, made at the first call and
// removed with everything in it when the process ends. Nothing is written anywhere else.
const std::string& ScratchFolder();
// A file name in it.
std::string ScratchFile(const std::string& Name);

void WriteBytes(const std::string& Path, const uint8_t* Data, size_t Size);

// Aborts the run, so that libFuzzer keeps the input, when a check of a harness fails.
void FuzzCheck(bool Condition, const char* What);

// A form drawing at 32 bits with no window, with the three work surfaces.
void MakeHeadless(TDDForm& Form);

// Which parts of the shipped game a fresh form takes over.
enum TShippedParts : uint32_t {
    spPictures = 1,   // every surface and font (the work surfaces made anew)
    spInterface = 2,  // controls, windows, lists and the layout read with them
    spEffects = 4,    // the effect types
    spTiling = 8,     // tiling and piece tables
    spLevelMap = 16,  // the cards of the level map
    spArchives = 32,  // both working copies opened afresh
};

// Makes Form headless and gives it the parts of the shipped game, loaded once per process
// from working copies of the built archives made in the scratch folder.
void TakeShipped(TDDForm& Form, uint32_t Parts);

// A member added in memory to Folder, made when it is missing (an empty archive bound to a
// file in the scratch folder that is never saved).
void AddInputMember(std::unique_ptr<TFileFolder>& Folder, const std::string& Name,
                    const uint8_t* Data, size_t Size);

// Draws the main screen of each game state and up to Count windows of the interface,
// starting at window First (taken modulo the number of windows), as the frame draws them.
void DrawWindows(TDDForm& Form, size_t First, size_t Count);

