// The packer test's helper. "picture FILE" writes a small PNG with alpha; "check OUT.zxc" lists
// the archive's members as "name tag" lines, joins its pairs back the way the game does at its
// first start, and fails unless "Pic.PNG" comes back as the picture (its alpha exactly).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "archive/file_folder.h"
#include "archive/png_morf.h"
#include "platform/image/png_image.h"

namespace {

TImageRows Picture() {
    TImageRows image;
    image.Width = 16;
    image.Height = 12;
    image.ColorType = 6;
    for (int32_t y = 0; y < image.Height; ++y)
        for (int32_t x = 0; x < image.Width; ++x) {
            image.Bgr.insert(image.Bgr.end(),
                             {static_cast<uint8_t>(40 + x * 4), static_cast<uint8_t>(200 - y * 3),
                              static_cast<uint8_t>(120 + x + y)});
            image.Alpha.push_back(static_cast<uint8_t>(y * image.Width + x));
        }
    return image;
}

int Check(const std::string& path) {
    TFileFolder packed(path);
    for (const TDirEntry& e : packed.Dir()) std::printf("%s %d\n", e.Name.c_str(), e.Tag);
    TFileFolder joined = TFileFolder::CreateNew(path + ".joined");
    TPNGMorf(90).MorphFolder(packed, joined);
    const TMemoryStream& png = joined.Member("Pic.PNG");
    const TImageRows back = ReadPNG(png.Memory(), static_cast<size_t>(png.Size()));
    const TImageRows want = Picture();
    int worst = 0;
    for (size_t i = 0; i < want.Bgr.size() && i < back.Bgr.size(); ++i)
        worst = std::max(worst, std::abs(back.Bgr[i] - want.Bgr[i]));
    if (back.Alpha != want.Alpha || back.Bgr.size() != want.Bgr.size() || worst > 12) {
        std::fprintf(stderr, "Pic.PNG joined wrongly (colour off by %d)\n", worst);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    try {
        const std::string mode = argv[1];
        if (mode == "picture") {
            TMemoryStream file;
            const std::vector<uint8_t> bytes = WritePNG(Picture());
            file.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
            file.SaveToFile(argv[2]);
            return 0;
        }
        if (mode == "check") return Check(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_fixture: %s\n", e.what());
        return 1;
    }
    return 2;
}
