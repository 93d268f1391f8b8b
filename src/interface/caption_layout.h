#pragma once

#include <cstdint>
#include <string>

#include "interface/interface_types.h"

class TSurfEngine;

// Captions are measured in the engine's first font, whatever font a control names.
// Width of Text (at most its first 255 characters), summed in 16 bits.
int32_t CaptionWidth(const TSurfEngine& Engine, const std::string& Text);
// Width of the first Count characters of Text, summed in 32 bits.
int32_t PrefixWidth(const TSurfEngine& Engine, const std::string& Text, int32_t Count);
// Height of the first font; 0 without fonts.
int32_t FirstFontHeight(const TSurfEngine& Engine);

// Places the caption by the control's kind inside its Rect; check boxes and radio buttons
// widen Rect to take in the caption.
void LayOutCaption(const TSurfEngine& Engine, TGButton& Button);
