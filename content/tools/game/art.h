// The game archive's art, drawn with cairo.
#pragma once

#include "picture.h"

// Palette shared by the art and named again in the interface description.
namespace palette {
constexpr unsigned Night = 0x132634, Deep = 0x1d3b4f, Teal = 0x2f6d7a, Gold = 0xd8b36a,
                   Cream = 0xfff0c8, Ink = 0x2a1a0c;
}

void MakeControlArt(PictureSet& set);  // buttons, boxes, tabs, fields, lists, hints, rule panel
void MakePanelArt(PictureSet& set);    // window panels and the loading window
void MakeSceneArt(PictureSet& set);    // the start-menu picture, the cursor, the crowns
void MakeEffectArt(PictureSet& set);   // sprites of the effect types

// A window panel of the house style; also used by the previews.
SurfacePtr MakePanel(int width, int height, bool titled);
