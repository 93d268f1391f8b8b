// Makes the game archive's data: fonts, interface art and the text members,
// checks them, and writes one file per archive member plus preview pictures.
//
//   quillora_gamedata <data folder> <member folder> <preview folder> <list of members made>
//
// The list remembers what the last run wrote, so that a member dropped from the
// data does not linger in the member folder and get packed.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "art.h"
#include "codepage.h"
#include "data_checks.h"
#include "effects_check.h"
#include "font_band.h"
#include "interface_model.h"
#include "png_write.h"
#include "preview.h"
#include "text_lines.h"

namespace fs = std::filesystem;

namespace {

// Both faces are read from fixed system paths, so the DejaVu fonts must be installed there on the
// machine that runs the tool.
const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Binary mode hands the bytes over unchanged, so any CR LF in the data survives. A file that
// cannot be opened throws; an empty one gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. Binary mode keeps the CR LF of GameText as it stands, and the single
// test after the output also catches a failed open, since output to an unopened stream fails.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Our data is written in UTF-8 with LF; the game reads Windows-1252, CR LF.
std::string GameText(const fs::path& path) {
    std::string text;
    try {
        // Conversion comes before splitting, so the lines are already single-byte text. CR LF goes
        // after every line SplitLines returns, the last one included.
        for (const auto& line : SplitLines(Utf8ToCp1252(ReadFile(path)))) text += line + "\r\n";
    } catch (const std::runtime_error& e) {
        // The path is put in front here because a conversion error could not tell by itself which
        // data file it came from.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    return text;
}

// Folds A to Z only and leaves other bytes alone, so the result does not depend on the locale. It
// serves to compare member names.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // Four arguments plus the program name. Wrong usage returns 2, while bad data or a failed
    // write returns 1.
    if (argc != 5) {
        std::cerr << "usage: quillora_gamedata <data folder> <member folder> <preview folder> "
                     "<list of members made>\n";
        return 2;
    }
    const fs::path data = argv[1], members = argv[2], previews = argv[3], madeList = argv[4];
    try {
        // The first font lays out every caption: "azbuka" comes first.
        const FontStyle styles[] = {
            {"azbuka", kSans, 13, 0xFFF2D0, 0x1E1206, 0.6},
            {"heading", kSansBold, 22, 0xFFD98A, 0x1E1206, 0.85},
            {"small", kSans, 11, 0xF4F0E6, 0x1E1206, 0.7},
        };
        std::vector<FontBand> bands;
        // The bands keep the order of styles, which makes bands[0] "azbuka"; the metrics below
        // rely on that index.
        for (const auto& style : styles) bands.push_back(RenderFontBand(style));

        PictureSet pictures;
        std::string fontsDat;
        std::map<std::string, const FontBand*> fontByName;
        for (FontBand& band : bands) {
            fontsDat += FontsDatBlock(band);
            // The map keeps addresses into bands, so bands must not grow or be reordered from here
            // on.
            fontByName[band.Name] = &band;
        }
        // The order of these four calls carries through to "surfaces.dat", because Names() returns
        // the pictures in the order they were added.
        MakeControlArt(pictures);
        MakePanelArt(pictures);
        MakeSceneArt(pictures);
        MakeEffectArt(pictures);

        std::map<std::string, std::string> texts;
        for (const char* name : {"interface.dat", "EffectsType.dat", "enu.lng", "deu.lng"})
            texts[name] = GameText(data / name);
        const std::vector<std::string> languages = {"enu.lng", "deu.lng"};

        ArtCatalog art;
        for (const auto& name : pictures.Names())
            art.Pictures[name] = {PictureWidth(pictures.Find(name)),
                                  PictureHeight(pictures.Find(name))};
        for (const FontBand& band : bands) {
            // A font band counts as a picture too, since interface data may name it as a surface.
            // Its height comes from the band, not from the picture.
            art.Pictures[band.Name] = {PictureWidth(band.Picture.get()), band.Height};
            art.Fonts[band.Name] = band.Height;
        }
        // An unknown font measures 0 wide. The lambda refers to fontByName and does not copy it,
        // so art must not be used after the map is gone.
        art.TextWidth = [&](const std::string& font, const std::string& text) {
            const auto it = fontByName.find(font);
            return it == fontByName.end() ? 0 : it->second->Width(text);
        };
        UiMetrics metrics;
        metrics.FirstFontWidth = [&](const std::string& t) { return bands[0].Width(t); };
        metrics.FirstFontHeight = bands[0].Height;
        metrics.FontHeight = [&](const std::string& f) {
            // The count() test comes first because art.Fonts[f] alone would insert an entry for an
            // unknown font, and later lookups would then find it.
            return art.Fonts.count(f) ? art.Fonts[f] : 0;
        };
        metrics.SurfaceWidth = [&](const std::string& s) {
            // -1 marks an unknown surface, a width no real picture has.
            return art.Pictures.count(s) ? art.Pictures[s].first : -1;
        };

        const UiModel ui = ReadInterface(texts["interface.dat"], metrics);
        // The text check starts the error list. Later checks append to it through add, which puts
        // the name of the member or language in front of each message.
        std::vector<std::string> errors = CheckInterfaceText(texts["interface.dat"], ui);
        auto add = [&](const std::string& where, const std::vector<std::string>& found) {
            for (const auto& e : found) errors.push_back(where + ": " + e);
        };
        add("interface.dat", CheckInterfaceLayout(ui, art));
        std::map<std::string, std::string> languageTexts;
        for (const auto& l : languages) languageTexts[l] = texts[l];
        add("languages", CheckLanguages(ui, languageTexts));
        std::vector<std::string> effectErrors;
        const std::vector<EffectTypeText> effectTypes =
            ReadEffectTypes(texts["EffectsType.dat"], effectErrors);
        std::map<std::string, UiModel> shown;
        for (const auto& l : languages) {
            // Each language starts from a fresh copy of ui, so captions of one language cannot
            // leak into the next. The layout is checked again for each because translated captions
            // differ in width.
            UiModel m = ui;
            AddLanguageRadios(m, languages);
            ApplyLanguage(m, ReadLanguage(texts[l]), metrics);
            add(l, CheckInterfaceLayout(m, art));
            shown[l] = std::move(m);
        }
        add("EffectsType.dat",
            CheckEffectTypes(texts["EffectsType.dat"],
                             [&](const std::string& s) { return art.Pictures.count(s) > 0; }));

        std::map<std::string, std::string> files;  // member name -> bytes
        for (const auto& [name, text] : texts) files[name] = text;
        files["fonts.dat"] = fontsDat;
        std::string surfacesDat;
        // Gives lines such as "azbuka azbuka.png". Fonts come first, then the listed pictures; an
        // unlisted picture gets no line here but is still written as a member.
        for (const FontBand& band : bands) surfacesDat += band.Name + " " + band.Name + ".png\r\n";
        for (const auto& name : pictures.Names())
            if (pictures.Listed(name)) surfacesDat += name + " " + name + ".png\r\n";
        files["surfaces.dat"] = surfacesDat;

        // Names are compared in lower case, so "Arrow" and "arrow" clash here although
        // PictureSet::Add takes them as two names. The text members go through the same set, so
        // they are compared with the pictures as well.
        std::set<std::string> seen;
        for (const FontBand& band : bands) seen.insert(Lower(band.Name + ".png"));
        for (const auto& name : pictures.Names())
            if (!seen.insert(Lower(name + ".png")).second)
                errors.push_back("member " + name + ".png twice");
        for (const auto& [name, bytes] : files)
            if (!seen.insert(Lower(name)).second) errors.push_back("member " + name + " twice");

        // Previews first: they help most when a check fails.
        auto png = [](cairo_surface_t* s, const fs::path& path) {
            if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error("cannot write " + path.string());
        };
        fs::create_directories(previews);
        WriteContactSheet(pictures, (previews / "art.png").string());
        for (const FontBand& band : bands)
            png(band.Picture.get(), previews / ("font-" + band.Name + ".png"));
        for (const auto& l : languages) {
            // What the game fills in while it runs, so that the previews show full windows.
            UiModel sample = shown[l];
            const std::map<std::string, std::string> filled = {
                {"LevelCompleteBonuses", "1250~"}, {"LevelCompleteTotalScore", "18730~"},
                {"GameCompleteBonuses", "52410~"}, {"EditName", "Mira"},
                {"HighScoreNum", "1~2~3~4~"},      {"HighScoreName", "Mira~Jonas~Anouk~Tom~"},
                {"HighScoreRank", "4~3~3~2~"},     {"HighScoreScore", "52410~48800~47125~39900~"}};
            // A name without a control gives a negative index and is passed over.
            for (const auto& [name, text] : filled)
                if (const int i = sample.IndexOfControl(name); i >= 0)
                    sample.Controls[i].Text = text;
            PreviewInputs in{pictures, fontByName, sample, effectTypes};
            // The first three letters become the file tag: "enu.lng" gives "enu" and, for example,
            // "enu-PlayScreen.png".
            WritePreviews(in, previews.string(), l.substr(0, 3));
        }

        // All the messages are printed together, so one run shows every problem found. Returning
        // here leaves the member folder and the old list as they were.
        if (!errors.empty()) {
            for (const auto& e : errors) std::cerr << "game data: " << e << "\n";
            return 1;
        }

        fs::create_directories(members);
        // These names must match the files written below exactly: the set decides both what is
        // removed now and what the next run may remove.
        std::set<std::string> made;
        for (const auto& [name, bytes] : files) made.insert(name);
        for (const FontBand& band : bands) made.insert(band.Name + ".png");
        for (const auto& name : pictures.Names()) made.insert(name + ".png");
        // On a first run there is no list and nothing to remove. Only names from the old list are
        // removed, so other files in the folder stay. Empty lines are skipped because members / ""
        // would mean the folder itself.
        if (fs::exists(madeList))
            for (const auto& old : SplitLines(ReadFile(madeList)))
                if (!old.empty() && made.count(old) == 0) fs::remove(members / old);
        std::string list;
        for (const auto& name : made) list += name + "\n";

        for (const auto& [name, bytes] : files) WriteFile(members / name, bytes);
        for (const FontBand& band : bands)
            WritePngWithAlpha(band.Picture.get(), (members / (band.Name + ".png")).string());
        for (const auto& name : pictures.Names())
            WritePngWithAlpha(pictures.Find(name), (members / (name + ".png")).string());
        // Written last, so a failed member write throws before the old list is replaced.
        WriteFile(madeList, list);

    } catch (const std::exception& e) {
        std::cerr << "game data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
