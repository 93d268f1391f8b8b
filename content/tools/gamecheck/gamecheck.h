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

// Relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Linear(uint8_t V);
double Luminance(uint8_t R, uint8_t G, uint8_t B);
double ContrastRatio(double A, double B);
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
// One PNG per window, drawn by the game over the picture of the state it opens in; the
// screens as a player sees them come from CheckScreens.
void DrawWindowPreviews(TGameChecker& C, const std::string& Folder);
// The game run headless from the two archives and played through its own input: pieces
// that read apart on a solved board and in the hand, windows that cut nothing under them,
// in both languages. The frames go to Folder as pictures unless it is empty.
void CheckScreens(TReport& Report, const std::string& GameArchive, const std::string& LevelArchive,
                  const std::string& Folder);
