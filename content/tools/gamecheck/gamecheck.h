#pragma once

#include <map>
#include <string>
#include <vector>

#include "report.h"
#include "shell/dd_form.h"

// The two archives under check, loaded into the game's own form as the game loads them.
struct TGameChecker {
    TDDForm Form;
    TReport Report;
    // Where each control, window and list of "interface.dat" is made: name -> line.
    std::map<std::string, int> InterfaceLines;

    // The lines of a text member as the game splits them; empty when it is missing.
    std::vector<std::string> Lines(TFileFolder& Folder, const std::string& Member);
};

// Drawn width of a text in a font, as the glyph bounds give it.
int32_t DrawnWidth(const TSurfEngine& E, const std::string& Font, const std::string& Text);
// The game state a window opens in: the start menu for most.
uint8_t StateOfWindow(const std::string& Window);
// The language members of the game archive, in its order.
std::vector<std::string> LanguageMembers(TGameChecker& C);

// The game's loading sequence, step by step; a step that raises is reported and the
// later ones still run on what was loaded.
void LoadLikeTheGame(TGameChecker& C);
// Every member of the game archive, and every sound of both, decodes.
void CheckMembers(TGameChecker& C);
// Every surface, font, sound, window and effect type a data file or the game names exists.
void CheckNames(TGameChecker& C);
// Windows, controls and lists inside the 800 x 600 frame; the pictures a display switch
// reloads are in the game archive.
void CheckLayout(TGameChecker& C);
// Every caption's contrast against what is drawn behind it, in every language.
void CheckCaptionContrast(TGameChecker& C);
// Every hint bubble inside the frame, clear of the controls it does not belong to.
void CheckHintBubbles(TGameChecker& C);
// One PNG per window, drawn by the game over the picture of the state it opens in.
void DrawWindowPreviews(TGameChecker& C, const std::string& Folder);
