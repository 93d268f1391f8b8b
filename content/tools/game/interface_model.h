// A reading of our interface description and language files, as far as the
// content tools need it: to lay captions out for the previews and to check
// the data before it ships.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct UiRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct UiControl {
    std::string Name;
    int Kind = 0;  // 0 button, 1 check box, 2 radio, 3 edit, 4 text block, 5 bookmark
    std::array<std::string, 5> Images;
    std::string Text, Font, Hint;
    UiRect Rect;
    int TextX = 0, TextY = 0, ShiftX = 0, ShiftY = 0;
    int Window = -1, Tab = -1, RadioGroup = -1;
    unsigned TextColor = 0, MouseOnTextColor = 0;
    int Line = 0;
};

struct UiWindow {
    std::string Name, SurfName;
    UiRect Rect;
    int Line = 0;
};

struct UiList {
    std::string Name, Image, Font, UpImage, DownImage, CursorImage, TrackImage, EditName;
    UiRect Rect, UpRect, DownRect;
    int Window = -1, LineSpace = 0, VisibleRows = 0;
    unsigned TextColor = 0, CursorColor = 0;
    int Line = 0;
};

struct UiProgress {
    std::string WindowSurf, SegmentSurf, Text, Font;
    int PosX = 0, PosY = 0;
    UiRect Bar, TextRect;
    int TextX = 0, TextY = 0;
    unsigned Color = 0;
};

// What the captions are measured with: the first font, as the game does.
struct UiMetrics {
    std::function<int(const std::string& text)> FirstFontWidth;
    int FirstFontHeight = 0;
    std::function<int(const std::string& font)> FontHeight;
    std::function<int(const std::string& surface)> SurfaceWidth;  // -1 when none
};

struct UiModel {
    std::vector<UiControl> Controls;
    std::vector<UiWindow> Windows;
    std::vector<UiList> Lists;
    UiProgress Progress;
    std::string EditCursor, FinishLevelMusic, FinishGameMusic;
    std::map<std::string, std::vector<int>> Positions;  // "[posrules]" and the like
    std::map<std::string, std::string> StatusTexts;     // "[mayclick]" and the like
    std::vector<std::string> RuleCaptions;
    unsigned StatusBarColor = 0;

    int IndexOfControl(const std::string& name) const;
    int IndexOfWindow(const std::string& name) const;
};

// One language file as read: captions and hints per control name.
struct UiLanguage {
    std::map<std::string, std::string> Captions, Hints;
    std::map<std::string, std::string> Names;        // "[languagenames]"
    std::map<std::string, std::string> StatusTexts;  // "[mayclick]" and the like
    std::vector<std::string> RuleCaptions;
    std::vector<std::string> RuleHints;  // "[rulehints]": what a rule of each kind gives
    std::string ProgressText;
    bool HasProgressText = false;
};

// Both throw std::runtime_error with the line number of a malformed number.
UiModel ReadInterface(const std::string& text, const UiMetrics& metrics);
UiLanguage ReadLanguage(const std::string& text);

// Lays the language's captions and hints onto the model as the game would.
void ApplyLanguage(UiModel& model, const UiLanguage& language, const UiMetrics& metrics);

// The lines of the blocks "[rulecaptions]" (or "[rulehints]") of a file, one count per block.
std::vector<int> RuleBlockSizes(const std::string& text, const std::string& block = "rulecaptions");

// The text-block pieces the game draws: cut at every "~", the rest dropped.
std::vector<std::string> TextBlockLines(const std::string& text);

// The radio buttons the game adds for its language members, before any language is applied.
void AddLanguageRadios(UiModel& model, const std::vector<std::string>& members);
