/*
 * Converts between whole pictures and pairs made of a colour JPEG and a grey PNG holding the
 * alpha. Inputs are decoded into TImageRows, changed there and encoded again. Convert wraps the
 * encoding steps and turns their exceptions into a false result, so the public routines report
 * failure by their return value.
 */
#include "archive/image_routines.h"

#include <exception>
#include <vector>

#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

// Rewinds after writing, so that a reader given Output starts at its first byte.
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
    // Output is emptied before Step decodes anything, so it must not be the same stream as an
    // input.
    Output.Clear();
    try {
        Fill(Output, Step());
        return true;
    } catch (const std::exception&) {
        Output.Clear();
        return false;
    }
}

// The alpha rows as a grey PNG; an image without them is opaque.
std::vector<uint8_t> AlphaAsGrey(const TImageRows& Image, int PngLevel) {
    // Widened before multiplying: 50000 by 50000 pixels would overflow an int.
    const size_t pixels = static_cast<size_t>(Image.Width) * static_cast<size_t>(Image.Height);
    if (Image.HasAlpha() && Image.Alpha.size() == pixels)
        return WritePNGGrey(Image.Width, Image.Height, Image.Alpha, PngLevel);
    return WritePNGGrey(Image.Width, Image.Height, std::vector<uint8_t>(pixels, 255), PngLevel);
}

// The grey image comes out as colour with three equal channels; green stands for it.
void TakeAlpha(TImageRows& Image, const TImageRows& Grey) {
    if (Grey.Width != Image.Width || Grey.Height != Image.Height)
        throw Exception("image sizes differ");
    const size_t pixels = static_cast<size_t>(Image.Width) * static_cast<size_t>(Image.Height);
    Image.Alpha.resize(pixels);
    // Three bytes a pixel in blue, green, red order, so pixel 2 takes its alpha from byte 7.
    for (size_t i = 0; i < pixels; ++i) Image.Alpha[i] = Grey.Bgr[i * 3 + 1];
    // 6 is PNG's colour type for colour with alpha, matching the rows just filled.
    Image.ColorType = 6;
}

}  // namespace

bool PNGToJPEG(const TMemoryStream& Input, int Quality, TMemoryStream& Output) {
    return Convert(Output, [&] { return WriteJPEG(ReadPNGStream(Input), Quality); });
}

bool JPEGToPNG(const TMemoryStream& Input, TMemoryStream& Output) {
    return Convert(Output, [&] {
        TImageRows image = ReadJPEG(Input.Memory(), static_cast<size_t>(Input.Size()));
        // 2 is PNG's colour type for colour without alpha, so the alpha rows are emptied to agree
        // with it.
        image.ColorType = 2;
        image.Alpha.clear();
        return WritePNG(image);
    });
}

bool PNGAlphaToPNG(const TMemoryStream& Input, TMemoryStream& Output, int PngLevel) {
    return Convert(Output, [&] { return AlphaAsGrey(ReadPNGStream(Input), PngLevel); });
}

bool JoinPNGAlpha(const TMemoryStream& Color, const TMemoryStream& Alpha, TMemoryStream& Output) {
    return Convert(Output, [&] {
        TImageRows image = ReadPNGStream(Color);
        TakeAlpha(image, ReadPNGStream(Alpha));
        return WritePNG(image);
    });
}

bool SplitPNG(const TMemoryStream& Input, int Quality, TMemoryStream& Jpeg, TMemoryStream& Alpha,
              int PngLevel) {
    // Both are emptied before decoding, so an unreadable Input leaves no older picture in either.
    Jpeg.Clear();
    Alpha.Clear();
    TImageRows image;
    try {
        image = ReadPNGStream(Input);
    } catch (const std::exception&) {
        return false;
    }
    return Convert(Jpeg, [&] { return WriteJPEG(image, Quality); }) &&
           Convert(Alpha, [&] { return AlphaAsGrey(image, PngLevel); });
}

TJoinResult JoinJPEGAlpha(const TMemoryStream& Jpeg, const TMemoryStream& Alpha,
                          TMemoryStream& Output, int PngLevel, TImageRows* Joined) {
    Output.Clear();
    TImageRows image;
    // The JPEG is decoded outside Convert so that its failure can be told apart. Whatever fails
    // after it, including a difference in size or the writing of the PNG, counts as BadAlpha.
    try {
        image = ReadJPEG(Jpeg.Memory(), static_cast<size_t>(Jpeg.Size()));
    } catch (const std::exception&) {
        return TJoinResult::BadColor;
    }
    const bool joined = Convert(Output, [&] {
        TakeAlpha(image, ReadPNGStream(Alpha));
        return WritePNG(image, PngLevel);
    });
    if (!joined) return TJoinResult::BadAlpha;
    // The lambda worked on image by reference, so it now carries the alpha. It is handed over only
    // on success; on failure Joined keeps what the caller had in it.
    if (Joined) *Joined = std::move(image);
    return TJoinResult::Joined;
}
