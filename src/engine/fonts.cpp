/*
 * Reads a font list line by line, the first word telling what each line holds. One kind of line
 * opens a font and the others fill in the font opened last, so their order matters.
 */
#include "archive/file_folder.h"
#include "archive/words.h"
#include "engine/surf_engine.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"

void TSurfEngine::LoadFonts(const std::string& ListName) {
    if (!GameFolder) throw Exception("Cannot load file (wrong file name)");
    TStringList lines;
    lines.LoadFromStream(GameFolder->Member(ListName));
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        const std::string key = LowerCase(ExtractWord(line, 1));
        if (key == "[font]") {
            Fonts.emplace_back();
            continue;
        }
        // Glyph names and boundaries belong to a font: before the first one they have none.
        if (Fonts.empty()) continue;
        TSurfFont& font = Fonts.back();
        if (key == "[fontsurf]") {
            font.Name = ExtractWord(line, 2);
            const int s = IndexOfSurface(font.Name);
            // The height comes from the font's surface, which must already be loaded; otherwise
            // Height keeps the value it had.
            if (s >= 0) font.Height = Surfaces[static_cast<size_t>(s)].Height;
        } else if (key == "[sp]") {
            const int words = WordCount(line);
            for (int w = 2; w <= words; ++w)
                AppendInt(font.Bounds, StrToInt(ExtractWord(line, static_cast<uint8_t>(w))));
        }
    }
}
