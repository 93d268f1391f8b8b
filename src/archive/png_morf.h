#pragma once

#include <functional>
#include <string>

#include "archive/file_folder.h"
#include "platform/image/png_image.h"
#include "platform/vcl/string_list.h"

// Called once per source member with the archive's path and how far the conversion is.
using TMorphProgress = std::function<void(const std::string& FileName, int Percent)>;
// Called with every picture a conversion joined, as the member StoredName of the destination
// archive FileName holds it, decoded.
using TMorphJoined = std::function<void(const std::string& FileName,
                                        const std::string& StoredName, TImageRows Picture)>;

// The text between Name="  and the next double quote; empty when either is missing.
// Case-sensitive.
std::string GetAttrValue(const std::string& Line, const std::string& Name);

// Turns shipped archives into working copies: every packed image pair (a JPEG of the colours
// and a grey PNG of the alpha) is joined into one PNG with alpha, and the other members are
// copied. The other direction splits "PNG" members into pairs.
class TPNGMorf {
public:
    explicit TPNGMorf(int Quality);  // clamped to 0..100
    virtual ~TPNGMorf() = default;

    // Runs every job line: Source="path" Dest="path". A job whose destination exists is done.
    void Execute();
    // Converts one archive file into a new one; nothing happens when Source does not exist.
    // Dest appears only once it is whole, so a conversion cut short never leaves a Dest.
    void MorphFile(const std::string& Source, const std::string& Dest);
    // Converts the members of Source into Dest, in Source's order.
    void MorphFolder(TFileFolder& Source, TFileFolder& Dest);

    int Quality;
    int PngLevel = PngFastCompression;  // zlib's level for the PNGs it writes
    TStringList Jobs;
    TMorphProgress Progress;
    TMorphJoined Joined;  // none: the joined pictures are let go
};
