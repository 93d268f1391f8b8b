#include "archive/file_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "archive/errors.h"
#include "archive/helpers.h"
#include "platform/winapi/atomic_file.h"

namespace {

constexpr int HeaderSize = 8;
constexpr int DirEntrySize = 48;
constexpr int NameOffset = 1, OffsetOffset = 36, SizeOffset = 40, TagOffset = 44;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The run-time's codes: 2 file not found, 5 access denied, 103 file not open.
int OpenErrorCode(int err) {
    if (err == ENOENT) return 2;
    if (err == EACCES || err == EPERM || err == EROFS || err == EISDIR) return 5;
    return 103;
}

constexpr int WriteErrorCode = 101;

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t GetI32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutI32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

TDirEntry ParseEntry(const uint8_t* p) {
    TDirEntry e;
    // A length byte beyond the name field would reach into the padding: cut it.
    const int len = std::min<int>(p[0], MaxMemberName);
    e.Name.assign(reinterpret_cast<const char*>(p + NameOffset), static_cast<size_t>(len));
    e.Offset = GetI32(p + OffsetOffset);
    e.Size = GetI32(p + SizeOffset);
    e.Tag = GetU16(p + TagOffset);
    return e;
}

}  // namespace

TFileFolder::TFileFolder(const std::string& FileName) : FFileName(FileName) {
    FilePtr file(std::fopen(FileName.c_str(), "r+b"));
    // The original's handler closes a file that was never opened, which fails with 103.
    if (!file) throw EInOutError(103);
    try {
        ReadHeaderAndDir(file.get());
    } catch (const Exception&) {
        // A damaged archive keeps the state it reached; its first read reports the damage.
    }
}

void TFileFolder::ReadHeaderAndDir(std::FILE* File) {
    uint8_t h[HeaderSize] = {};
    const size_t got = std::fread(h, 1, sizeof h, File);
    FHeader = {GetU16(h), GetU16(h + 2), GetU16(h + 4), GetU16(h + 6)};
    if (got < sizeof h) throw Exception("Cannot open FileFolder (wrong file size)");
    if (FHeader.Label != FolderLabel) throw Exception("Cannot open FileFolder (broked label)");
    if (FHeader.Version > FolderVersion) throw Exception("Cannot open FileFolder (wrong version)");
    if (FHeader.Count != static_cast<uint16_t>(~FHeader.CountCheck))
        throw Exception("Cannot open FileFolder (wrong sizing)");

    FMemFiles.resize(FHeader.Count);
    std::vector<uint8_t> dir(static_cast<size_t>(FHeader.Count) * DirEntrySize, 0);
    const size_t dirGot = std::fread(dir.data(), 1, dir.size(), File);
    FDir.reserve(FHeader.Count);
    for (size_t i = 0; i < FHeader.Count; ++i) FDir.push_back(ParseEntry(&dir[i * DirEntrySize]));
    if (dirGot < dir.size()) throw Exception("Cannot open Dir (wrong size)");
    FDataStart = HeaderSize + DirEntrySize * FHeader.Count;
}

TFileFolder TFileFolder::CreateNew(const std::string& FileName) {
    TFileFolder folder;
    folder.FFileName = FileName;
    folder.FHeader = {FolderLabel, FolderVersion, 0, 0xFFFF};
    folder.FDataStart = HeaderSize;
    return folder;
}

int TFileFolder::IndexOf(const std::string& Name) const {
    const std::string key = LowerCase(Name);
    for (size_t i = 0; i < FDir.size(); ++i)
        if (LowerCase(FDir[i].Name) == key) return static_cast<int>(i);
    return -1;
}

void TFileFolder::LoadFile(const std::string& Name) {
    const int i = IndexOf(Name);
    if (i < 0) throw Exception("Cannot load file (wrong file name)");
    FilePtr file(std::fopen(FFileName.c_str(), "r+b"));
    if (!file) throw EInOutError(OpenErrorCode(errno));

    TMemFile& slot = FMemFiles[static_cast<size_t>(i)];
    const TDirEntry& entry = FDir[static_cast<size_t>(i)];
    slot.Stream->Clear();

    // The directory is outside data: never trust it to stay inside the file.
    if (std::fseek(file.get(), 0, SEEK_END) != 0) throw EInOutError(103);
    const long fileLength = std::ftell(file.get());
    const int64_t start = int64_t{FDataStart} + entry.Offset;
    if (entry.Offset < 0 || entry.Size < 0 || fileLength < 0 || start + entry.Size > fileLength)
        throw Exception("Cannot load file (wrong file size)");

    slot.Stream->SetSize(entry.Size);
    if (std::fseek(file.get(), static_cast<long>(start), SEEK_SET) != 0) throw EInOutError(103);
    const auto size = static_cast<size_t>(entry.Size);
    if (size > 0 && std::fread(slot.Stream->Memory(), 1, size, file.get()) < size) {
        slot.Stream->Clear();
        throw Exception("Cannot load file (wrong file size)");
    }
    slot.Status = msLoaded;
}

void TFileFolder::LoadAll() {
    for (size_t i = 0; i < FDir.size(); ++i)
        if (FMemFiles[i].Status == msOnDisk) LoadFile(FDir[i].Name);
}

void TFileFolder::AddFile(const std::string& Name, uint16_t Tag, const TMemoryStream& Source) {
    if (IndexOf(Name) >= 0) throw Exception("Cannot add file (dublicate)");
    // The count is 16 bits and sizes and offsets 32: beyond either the file would be corrupt.
    int64_t total = Source.Size();
    for (const TDirEntry& e : FDir) total += e.Size;
    if (FDir.size() >= 0xFFFF || total > std::numeric_limits<int32_t>::max())
        throw Exception("Cannot add file (archive full)");

    TDirEntry entry;
    entry.Name = Name.substr(0, MaxMemberName);
    entry.Tag = Tag;
    entry.Size = static_cast<int32_t>(Source.Size());
    TMemFile slot;
    slot.Stream->LoadFromStream(Source);
    slot.Status = msInMemory;
    FDir.push_back(std::move(entry));
    FMemFiles.push_back(std::move(slot));
    FHeader.Count = static_cast<uint16_t>(FHeader.Count + 1);
    FHeader.CountCheck = static_cast<uint16_t>(~FHeader.Count);
}

void TFileFolder::RecalcOffsets() {
    // Kept in step with the directory, so that no header written disagrees with it.
    FHeader.Count = static_cast<uint16_t>(FDir.size());
    FHeader.CountCheck = static_cast<uint16_t>(~FHeader.Count);
    FDataStart = HeaderSize + DirEntrySize * static_cast<int32_t>(FDir.size());
    int32_t offset = 0;
    for (TDirEntry& e : FDir) {
        e.Offset = offset;
        offset += e.Size;
    }
}

void TFileFolder::Save() {
    LoadAll();
    RecalcOffsets();

    std::vector<uint8_t> head(HeaderSize + DirEntrySize * FDir.size(), 0);
    PutU16(&head[0], FHeader.Label);
    PutU16(&head[2], FHeader.Version);
    PutU16(&head[4], FHeader.Count);
    PutU16(&head[6], FHeader.CountCheck);
    for (size_t i = 0; i < FDir.size(); ++i) {
        uint8_t* p = &head[HeaderSize + i * DirEntrySize];
        const TDirEntry& e = FDir[i];
        p[0] = static_cast<uint8_t>(e.Name.size());
        std::copy(e.Name.begin(), e.Name.end(), p + NameOffset);
        PutI32(p + OffsetOffset, e.Offset);
        PutI32(p + SizeOffset, e.Size);
        PutU16(p + TagOffset, e.Tag);
    }

    try {
        TAtomicFile file(FFileName);
        file.Write(head.data(), head.size());
        for (const TMemFile& m : FMemFiles)
            file.Write(m.Stream->Memory(), static_cast<size_t>(m.Stream->Size()));
        file.Commit();
    } catch (const EFileReplace& e) {
        throw EInOutError(e.Stage == EFileReplace::Create ? OpenErrorCode(e.ErrorCode)
                                                          : WriteErrorCode);
    }
}

TMemoryStream& TFileFolder::Member(const std::string& Name) {
    const int i = IndexOf(Name);
    if (i < 0 || FMemFiles[static_cast<size_t>(i)].Status != msInMemory) LoadFile(Name);
    TMemoryStream& stream = *FMemFiles[static_cast<size_t>(i)].Stream;
    stream.SetPosition(0);
    return stream;
}

void TFileFolder::Release(const std::string& Name) {
    const int i = IndexOf(Name);
    if (i < 0 || FMemFiles[static_cast<size_t>(i)].Status == msInMemory) return;
    FMemFiles[static_cast<size_t>(i)].Stream->Clear();
    FMemFiles[static_cast<size_t>(i)].Status = msOnDisk;
}
