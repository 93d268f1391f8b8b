/*
 * Holds a file or buffer as a byte vector that reads and writes walk through with one shared
 * position. Read, Write and Seek move that position, while SetSize leaves it where it was and the
 * loads put it back to 0. Files pass through whole: loading gathers all bytes before touching the
 * stream, and saving hands the full vector to ReplaceFile wherever the position stands.
 */
#include "platform/vcl/memory_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/vcl/errors.h"
#include "platform/winapi/atomic_file.h"

namespace {

// Runs only for a non-null handle, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
    // A position past the end stops here, which keeps the subtraction below positive.
    if (Count <= 0 || FPosition >= Size()) return 0;
    const int64_t n = std::min(Count, Size() - FPosition);
    std::memcpy(Buffer, FBytes.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

void TMemoryStream::ReadBuffer(void* Buffer, int64_t Count) {
    // A short read has already filled part of Buffer and moved the position when this raises.
    if (Count > 0 && Read(Buffer, Count) != Count) throw Exception("Stream read error");
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
    if (Count <= 0) return 0;
    // With size 4, position 10 and Count 2 the size becomes 12, and bytes 4 to 9 are zero. A write
    // that ends inside the stream leaves the size alone.
    if (FPosition + Count > Size()) FBytes.resize(static_cast<size_t>(FPosition + Count));
    std::memcpy(FBytes.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition += Count;
    return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t base = 0;
    if (Origin == TSeekOrigin::soCurrent) base = FPosition;
    if (Origin == TSeekOrigin::soEnd) base = Size();
    // With size 10, soEnd and -3 give 7, and -12 gives 0. There is no upper limit.
    FPosition = std::max<int64_t>(0, base + Offset);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    FBytes.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
}

void TMemoryStream::Clear() {
    FBytes.clear();
    FBytes.shrink_to_fit();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(const TMemoryStream& Source) {
    if (&Source != this) FBytes = Source.FBytes;
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
    FilePtr f(std::fopen(FileName.c_str(), "rb"));
    if (!f) throw Exception("Cannot open file \"" + FileName + "\": " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. Raising before
    // the move below keeps the old contents and position.
    if (std::ferror(f.get())) throw Exception("Cannot read file \"" + FileName + "\"");
    FBytes = std::move(bytes);
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& FileName) const {
    try {
        ReplaceFile(FileName, FBytes.data(), FBytes.size());
    } catch (const EFileReplace& E) {
        const char* What =
            E.Stage == EFileReplace::Create ? "Cannot create file \"" : "Cannot write file \"";
        throw Exception(What + FileName + "\": " + std::strerror(E.ErrorCode));
    }
}
