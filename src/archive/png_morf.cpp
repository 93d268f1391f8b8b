#include "archive/png_morf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archive/errors.h"
#include "archive/image_routines.h"

namespace fs = std::filesystem;

namespace {

// Members the conversion makes carry this tag; copies keep their own.
constexpr uint16_t MadeTag = 2;

// The half of a pair or the partner JPEG that a member needs.
TMemoryStream& Partner(TFileFolder& Source, const std::string& Name) {
    if (Source.IndexOf(Name) < 0) throw Exception("File " + Name + " does not exist!");
    return Source.Member(Name);
}

// A member that would hold no valid picture is refused, never stored.
[[noreturn]] void ConversionFailed(const std::string& Name) {
    throw Exception("Can not convert file " + Name + "!");
}

// Joins the colour half Base + ColorExt with the grey half Name into Base + "." + Joined.
void JoinPair(TFileFolder& Source, TFileFolder& Dest, const std::string& Name,
              const std::string& Base, const std::string& ColorExt, const std::string& Joined) {
    const std::string colorName = Base + "." + ColorExt;
    TMemoryStream& jpeg = Partner(Source, colorName);
    TMemoryStream colors, joined;
    if (!JPEGToPNG(jpeg, colors)) ConversionFailed(colorName);
    if (!JoinPNGAlpha(colors, Source.Member(Name), joined)) ConversionFailed(Name);
    Dest.AddFile(Base + "." + Joined, MadeTag, joined);
}

}  // namespace

std::string GetAttrValue(const std::string& Line, const std::string& Name) {
    const std::string opening = Name + "=\"";
    const size_t start = Line.find(opening);
    if (start == std::string::npos) return {};
    const size_t from = start + opening.size();
    const size_t close = Line.find('"', from);
    if (close == std::string::npos) return {};
    return Line.substr(from, close - from);
}

TPNGMorf::TPNGMorf(int Quality) : Quality(std::clamp(Quality, 0, 100)) {}

void TPNGMorf::Execute() {
    for (int i = 0; i < Jobs.Count(); ++i) {
        const std::string& line = Jobs.Strings(i);
        const std::string source = GetAttrValue(line, "Source");
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) throw Exception("Can not find file " + source + "!");
        const std::string dest = GetAttrValue(line, "Dest");
        if (fs::exists(dest, ec)) continue;
        // A folder that cannot be made shows as the failing write.
        const fs::path folder = fs::path(dest).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        MorphFile(source, dest);
    }
}

void TPNGMorf::MorphFile(const std::string& Source, const std::string& Dest) {
    std::error_code ec;
    if (!fs::is_regular_file(Source, ec)) return;
    // The game never converts a copy that exists, so a half-written one must never be seen
    // under its real name: the archive's save replaces the file only once it is whole.
    TFileFolder source(Source);
    TFileFolder dest = TFileFolder::CreateNew(Dest);
    MorphFolder(source, dest);
    dest.Save();
}

void TPNGMorf::MorphFolder(TFileFolder& Source, TFileFolder& Dest) {
    const int High = static_cast<int>(Source.Dir().size()) - 1;
    for (int i = 0; i <= High; ++i) {
        if (High != 0 && Progress) Progress(Source.FileName(), i * 100 / High);
        const TDirEntry entry = Source.Dir()[static_cast<size_t>(i)];
        const size_t dot = entry.Name.find('.');
        const std::string base = entry.Name.substr(0, dot);
        const std::string ext = dot == std::string::npos ? "" : entry.Name.substr(dot + 1);

        if (ext == "PNG") {
            TMemoryStream jpeg, alpha;
            if (!SplitPNG(Source.Member(entry.Name), Quality, jpeg, alpha))
                ConversionFailed(entry.Name);
            Dest.AddFile(base + "._JPG", MadeTag, jpeg);
            Dest.AddFile(base + "._PNG", MadeTag, alpha);
        } else if (ext == "PnG") {
            TMemoryStream& colors = Partner(Source, base + ".jpg");
            TMemoryStream alpha;
            if (!PNGAlphaToPNG(Source.Member(entry.Name), alpha)) ConversionFailed(entry.Name);
            Dest.AddFile(base + "._PnG", MadeTag, alpha);
            Dest.AddFile(base + "._jpg", MadeTag, colors);
        } else if (ext == "_PNG") {
            JoinPair(Source, Dest, entry.Name, base, "_JPG", "PNG");
        } else if (ext == "_PnG") {
            JoinPair(Source, Dest, entry.Name, base, "_jpg", "PnG");
        } else if (ext != "_JPG" && ext != "_jpg") {
            Dest.AddFile(entry.Name, entry.Tag, Source.Member(entry.Name));
        }
    }
}
