// The checks our game data must pass before it ships: every name it uses
// exists, everything lies inside the 800 x 600 frame, and the languages
// cover every text. Each returns one message per fault, empty when sound.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "interface_model.h"

struct ArtCatalog {
    std::map<std::string, std::pair<int, int>> Pictures;  // name -> width, height
    std::map<std::string, int> Fonts;                     // name -> height
    std::function<int(const std::string& font, const std::string& text)> TextWidth;
};

// The windows and controls that the game's commands and frame name.
const std::vector<std::string>& RequiredWindows();
const std::vector<std::string>& RequiredControls();
const std::vector<std::string>& ControlsNeedingHints();

// Names the model and its data refer to, against the art and the frame.
std::vector<std::string> CheckInterfaceLayout(const UiModel& ui, const ArtCatalog& art);

// The structure of the text files alone: names, rule captions, "%name".
std::vector<std::string> CheckInterfaceText(const std::string& interfaceText, const UiModel& ui);

// Every language file against the interface and against the others.
std::vector<std::string> CheckLanguages(const UiModel& ui,
                                        const std::map<std::string, std::string>& languageTexts);
