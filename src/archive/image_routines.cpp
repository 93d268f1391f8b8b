#include "archive/image_routines.h"

#include <exception>
#include <vector>

#include "archive/errors.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"

namespace {

void Fill(TMemoryStream& Output, const std::vector<uint8_t>& Bytes) {
    Output.Clear();
    Output.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
    Output.SetPosition(0);
}

TImageRows ReadPNGStream(const TMemoryStream& Input) {
    return ReadPNG(Input.Memory(), static_cast<size_t>(Input.Size()));
}

// Runs Step; any failure leaves Output empty and gives false.
template <typename F>
bool Convert(TMemoryStream& Output, F Step) {
    Output.Clear();
    try {
        Fill(Output, Step());
        return true;
    } catch (const std::exception&) {
        Output.Clear();
        return false;
    }
}

}  // namespace

bool PNGToJPEG(const TMemoryStream& Input, int Quality, TMemoryStream& Output) {
    return Convert(Output, [&] { return WriteJPEG(ReadPNGStream(Input), Quality); });
}

bool JPEGToPNG(const TMemoryStream& Input, TMemoryStream& Output) {
    return Convert(Output, [&] {
        TImageRows image = ReadJPEG(Input.Memory(), static_cast<size_t>(Input.Size()));
        image.ColorType = 2;
        image.Alpha.clear();
        return WritePNG(image);
    });
}

bool PNGAlphaToPNG(const TMemoryStream& Input, TMemoryStream& Output) {
    return Convert(Output, [&] {
        const TImageRows image = ReadPNGStream(Input);
        const size_t pixels = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
        if (image.HasAlpha() && image.Alpha.size() == pixels)
            return WritePNGGrey(image.Width, image.Height, image.Alpha);
        return WritePNGGrey(image.Width, image.Height, std::vector<uint8_t>(pixels, 255));
    });
}

bool JoinPNGAlpha(const TMemoryStream& Color, const TMemoryStream& Alpha, TMemoryStream& Output) {
    return Convert(Output, [&] {
        TImageRows image = ReadPNGStream(Color);
        const TImageRows grey = ReadPNGStream(Alpha);
        if (grey.Width != image.Width || grey.Height != image.Height)
            throw Exception("image sizes differ");
        // The grey image comes out as colour with three equal channels; green stands for it.
        const size_t pixels = static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height);
        image.Alpha.resize(pixels);
        for (size_t i = 0; i < pixels; ++i) image.Alpha[i] = grey.Bgr[i * 3 + 1];
        image.ColorType = 6;
        return WritePNG(image);
    });
}

bool SplitPNG(const TMemoryStream& Input, int Quality, TMemoryStream& Jpeg, TMemoryStream& Alpha) {
    Alpha.Clear();
    return PNGToJPEG(Input, Quality, Jpeg) && PNGAlphaToPNG(Input, Alpha);
}
