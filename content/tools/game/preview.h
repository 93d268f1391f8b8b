// Preview pictures: the art composed into screens the way the game draws them,
// so that a look at a PNG shows what a player will see.
#pragma once

#include <map>
#include <string>

#include "effects_check.h"
#include "font_band.h"
#include "interface_model.h"
#include "picture.h"

struct PreviewInputs {
    const PictureSet& Pictures;
    const std::map<std::string, const FontBand*>& Fonts;
    const UiModel& Ui;
    const std::vector<EffectTypeText>& Effects;
};

// Writes every window (over the start picture, or a plain ground where it opens over the map
// or a level) and the loading screen into folder, with the file names prefixed by `tag`.
void WritePreviews(const PreviewInputs& in, const std::string& folder, const std::string& tag);

// One sheet with every picture of the archive on it.
void WriteContactSheet(const PictureSet& pictures, const std::string& file);
