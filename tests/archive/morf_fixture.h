/*
 * Builds the pictures and archives that the conversion tests feed in, and reads results back in a
 * form that is easy to compare. A generated picture can be encoded as PNG, JPEG or a grey PNG of
 * its alpha, and the bytes become members of an archive on disk. ReadArchive turns such a file
 * back into a list of members, from which NamesAndTags takes the part that most comparisons need.
 */
#pragma once

// Pictures and archives for the conversion tests, made in code.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "archive/file_folder.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "support/temp_folder.h"

using Bytes = std::vector<uint8_t>;

// Smooth colours, which JPEG keeps closely, and an alpha with a different value at every pixel.
inline TImageRows Picture(int32_t width = 16, int32_t height = 12) {
    TImageRows image;
    image.Width = width;
    image.Height = height;
    image.ColorType = 6;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // In the order blue, green, red. At the default size blue runs from 40 to 100, green
            // from 200 down to 167 and red from 120 to 146, so nothing overflows a byte.
            image.Bgr.insert(image.Bgr.end(),
                             {static_cast<uint8_t>(40 + x * 4), static_cast<uint8_t>(200 - y * 3),
                              static_cast<uint8_t>(120 + x + y)});
            // The default 192 pixels get 0 to 191; beyond 256 pixels the values wrap and repeat.
            image.Alpha.push_back(static_cast<uint8_t>(y * width + x));
        }
    return image;
}

inline Bytes PngOf(const TImageRows& image) { return WritePNG(image); }
inline Bytes JpegOf(const TImageRows& image) { return WriteJPEG(image, 95); }
inline Bytes GreyOf(const TImageRows& image) {
    return WritePNGGrey(image.Width, image.Height, image.Alpha);
}

inline TMemoryStream StreamOf(const Bytes& bytes) {
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    return s;
}

inline Bytes BytesOf(const TMemoryStream& s) { return s.Bytes(); }
inline Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct TMember {
    std::string Name;
    Bytes Data;
    uint16_t Tag = 0;
};

// The folder of path must exist already, since saving does not create it.
inline void WriteArchive(const std::string& path, const std::vector<TMember>& members) {
    TFileFolder folder = TFileFolder::CreateNew(path);
    for (const TMember& m : members) folder.AddFile(m.Name, m.Tag, StreamOf(m.Data));
    folder.Save();
}

inline std::vector<TMember> ReadArchive(const std::string& path) {
    TFileFolder folder(path);
    std::vector<TMember> members;
    // Directory order is kept, so tests can check positions as well as names.
    for (const TDirEntry& e : folder.Dir())
        members.push_back({e.Name, BytesOf(folder.Member(e.Name)), e.Tag});
    return members;
}

inline std::vector<std::pair<std::string, uint16_t>> NamesAndTags(
    const std::vector<TMember>& members) {
    std::vector<std::pair<std::string, uint16_t>> out;
    for (const TMember& m : members) out.emplace_back(m.Name, m.Tag);
    return out;
}

// The largest difference of a colour channel between two images of the same size.
inline int WorstColour(const TImageRows& a, const TImageRows& b) {
    int worst = 0;
    // Stops at the shorter image without complaint, so a test that cares about the size has to
    // check it separately.
    for (size_t i = 0; i < a.Bgr.size() && i < b.Bgr.size(); ++i)
        worst = std::max(worst, std::abs(a.Bgr[i] - b.Bgr[i]));
    return worst;
}
