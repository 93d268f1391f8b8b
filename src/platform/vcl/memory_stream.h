#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte vector with a read/write position. The position may stand past the end: reads
// there give nothing, a write there fills the gap with zeros.
class TMemoryStream {
public:
    // Reads up to Count bytes at the position and moves past them; returns the number read.
    int64_t Read(void* Buffer, int64_t Count);
    // Reads exactly Count bytes or raises "Stream read error".
    void ReadBuffer(void* Buffer, int64_t Count);
    // Writes Count bytes at the position, growing the stream as needed; returns Count.
    int64_t Write(const void* Buffer, int64_t Count);
    // Moves the position; a position before the start becomes 0. Returns the new position.
    int64_t Seek(int64_t Offset, TSeekOrigin Origin);

    int64_t Position() const { return FPosition; }
    void SetPosition(int64_t Value) { Seek(Value, TSeekOrigin::soBeginning); }
    int64_t Size() const { return static_cast<int64_t>(FBytes.size()); }
    // New bytes are zero; the position is kept, however far past the new end.
    void SetSize(int64_t NewSize);
    void Clear();

    // Replaces the contents with the whole of Source (from its start); position 0.
    void LoadFromStream(const TMemoryStream& Source);
    void LoadFromFile(const std::string& FileName);
    // Replaces the file as one step: a failure leaves the old file as it was.
    void SaveToFile(const std::string& FileName) const;

    uint8_t* Memory() { return FBytes.data(); }
    const uint8_t* Memory() const { return FBytes.data(); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<uint8_t> FBytes;
    int64_t FPosition = 0;
};
