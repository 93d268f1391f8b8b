#include "archive/working_copy.h"

#include <filesystem>
#include <system_error>

#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

// A name's extension: all after its first full stop, as the conversion splits it.
std::string ExtOf(const std::string& Name) {
    const size_t dot = Name.find('.');
    return dot == std::string::npos ? "" : Name.substr(dot + 1);
}

// The shipped member a member of the copy comes from; Copied when the conversion took its
// bytes as they are.
struct TSource {
    std::string Name;
    bool Copied = true;
};

TSource SourceOf(const std::string& Name) {
    const std::string Base = Name.substr(0, Name.find('.'));
    const std::string Ext = ExtOf(Name);
    if (Ext == "PNG") return {Base + "._PNG", false};
    if (Ext == "PnG") return {Base + "._PnG", false};
    if (Ext == "_JPG" || Ext == "_PNG") return {Base + ".PNG", false};
    if (Ext == "_PnG") return {Base + ".PnG", false};
    if (Ext == "_jpg") return {Base + ".jpg", true};
    return {Name, true};
}

bool IsPicture(const std::string& Name) {
    const std::string Ext = ExtOf(Name);
    return Ext == "PNG" || Ext == "PnG" || Ext == "_PNG" || Ext == "_PnG";
}

// How many members the conversion makes of one shipped member.
size_t MadeOf(const std::string& Name) {
    const std::string Ext = ExtOf(Name);
    if (Ext == "PNG" || Ext == "PnG") return 2;
    if (Ext == "_JPG" || Ext == "_jpg") return 0;
    return 1;
}

bool LaidOutWhole(const TFileFolder& Copy) {
    std::error_code ec;
    const auto length = std::filesystem::file_size(Copy.FileName(), ec);
    if (ec) return false;
    int64_t end = 0;
    for (size_t i = 0; i < Copy.Dir().size(); ++i) {
        const TDirEntry& e = Copy.Dir()[i];
        if (e.Offset != end || e.Size < 0 || Copy.IndexOf(e.Name) != int(i)) return false;
        end += e.Size;
    }
    return int64_t{Copy.DataStart()} + end == int64_t(length);
}

bool MemberWhole(TFileFolder& Copy, TFileFolder& Shipped, int Index) {
    const std::string& Name = Copy.Dir()[size_t(Index)].Name;
    const TSource Source = SourceOf(Name);
    const int From = Shipped.IndexOf(Source.Name);
    if (From < 0 || Shipped.Dir()[size_t(From)].Name != Source.Name) return false;
    const TMemoryStream& Made = Copy.Member(Name);
    bool Whole = true;
    if (Source.Copied) {
        Whole = Made.Bytes() == Shipped.Member(Source.Name).Bytes();
        Shipped.Stream(From).Clear();
    } else if (IsPicture(Name)) {
        Whole = PNGChunksIntact(Made.Memory(), size_t(Made.Size()));
    }
    // A JPEG the conversion made has nothing to be checked by.
    Copy.Stream(Index).Clear();
    return Whole;
}

}  // namespace

bool FolderOpenedWhole(const TFileFolder& Folder) {
    const TFolderHeader& H = Folder.Header();
    return H.Label == FolderLabel && H.Version <= FolderVersion &&
           H.Count == static_cast<uint16_t>(~H.CountCheck) && Folder.Dir().size() == H.Count;
}

bool WorkingCopyWhole(TFileFolder& Copy, TFileFolder& Shipped) {
    if (!FolderOpenedWhole(Copy) || !LaidOutWhole(Copy)) return false;
    size_t Expected = 0;
    for (const TDirEntry& E : Shipped.Dir()) Expected += MadeOf(E.Name);
    if (Copy.Dir().size() != Expected) return false;
    try {
        for (size_t i = 0; i < Copy.Dir().size(); ++i)
            if (!MemberWhole(Copy, Shipped, int(i))) return false;
    } catch (const Exception&) {
        return false;
    }
    return true;
}
