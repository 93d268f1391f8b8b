/*
 * Keeps an archive as two lists with matching indexes, the directory entries and the member slots,
 * plus an index from lower-cased name to position. Opening a file fills the directory and leaves
 * each slot unread; a member's bytes are read only when it is asked for, through a file handle
 * opened for that one read. Members added in memory live in their slots until Save, which first
 * reads what is still on disk, then renumbers the offsets, then writes header, directory and data.
 * The offsets held must describe the file on disk until that reading is done.
 */
#include "archive/file_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "archive/helpers.h"
#include "platform/vcl/errors.h"
#include "platform/winapi/atomic_file.h"

namespace {

constexpr int HeaderSize = 8;
constexpr int DirEntrySize = 48;
// Positions inside one 48-byte entry. Byte 0 holds the name's length and the name takes bytes 1 to
// 32, so 33 to 35 are padding before the offset.
constexpr int NameOffset = 1, OffsetOffset = 36, SizeOffset = 40, TagOffset = 44;

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen needs no test here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Closes the descriptor on every way out of LoadFile, including its throws. Copying is deleted
// because two owners would close the same number twice, and by then it could belong to another
// file.
struct FileHandle {
    explicit FileHandle(int fd) : Fd(fd) {}
    ~FileHandle() {
        if (Fd >= 0) ::close(Fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Fd;
};

// Size bytes at Offset; false when the file ends before them.
bool ReadAt(int Fd, uint8_t* To, size_t Size, int64_t Offset) {
    // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped. A call
    // interrupted by a signal is repeated, and 0 means the end of the file. A Size of 0 succeeds
    // without reading.
    while (Size > 0) {
        const ssize_t got = ::pread(Fd, To, Size, static_cast<off_t>(Offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        To += got;
        Size -= static_cast<size_t>(got);
        Offset += got;
    }
    return true;
}

// The run-time's codes: 2 file not found, 5 access denied, 103 file not open.
int OpenErrorCode(int err) {
    if (err == ENOENT) return 2;
    if (err == EACCES || err == EPERM || err == EROFS || err == EISDIR) return 5;
    return 103;
}

constexpr int WriteErrorCode = 101;

uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The bytes are widened to unsigned before the shift, since a top byte of 128 or more would
// overflow a signed int. Four bytes of 255 give -1, a value LoadFile refuses as offset or size.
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
    // Offset and size are taken as they stand; LoadFile checks them against the file when the
    // member is read.
    e.Offset = GetI32(p + OffsetOffset);
    e.Size = GetI32(p + SizeOffset);
    e.Tag = GetU16(p + TagOffset);
    return e;
}

}  // namespace

TFileFolder::TFileFolder(const std::string& FileName) : FFileName(FileName) {
    // "r+b" needs an existing file that may also be written, and does not truncate it.
    FilePtr file(std::fopen(FileName.c_str(), "r+b"));
    // The original's handler closes a file that was never opened, which fails with 103.
    if (!file) throw EInOutError(103, FileName, errno);
    try {
        ReadHeaderAndDir(file.get());
    } catch (const Exception&) {
        // A damaged archive keeps the state it reached; its first read reports the damage.
    }
}

void TFileFolder::ReadHeaderAndDir(std::FILE* File) {
    uint8_t h[HeaderSize] = {};
    const size_t got = std::fread(h, 1, sizeof h, File);
    // Stored before the checks, so Header() shows what was read even from a damaged archive. The
    // member lists are filled only after the last check, so damage leaves them empty.
    FHeader = {GetU16(h), GetU16(h + 2), GetU16(h + 4), GetU16(h + 6)};
    if (got < sizeof h) throw Exception("Cannot open FileFolder (wrong file size)");
    if (FHeader.Label != FolderLabel) throw Exception("Cannot open FileFolder (broked label)");
    if (FHeader.Version > FolderVersion) throw Exception("Cannot open FileFolder (wrong version)");
    // The cast matters: ~ works on int, so for a Count of 3 it gives -4, which becomes the
    // expected 65532 only when cut to 16 bits.
    if (FHeader.Count != static_cast<uint16_t>(~FHeader.CountCheck))
        throw Exception("Cannot open FileFolder (wrong sizing)");

    // A count the file cannot hold is damage, never 65535 members to list and convert.
    std::vector<uint8_t> dir(static_cast<size_t>(FHeader.Count) * DirEntrySize, 0);
    if (std::fseek(File, 0, SEEK_END) != 0) throw EInOutError(103, FFileName, errno);
    const long fileLength = std::ftell(File);
    // The subtraction cannot wrap, because a full header has already been read from this file.
    if (fileLength < 0 || size_t(fileLength) - HeaderSize < dir.size())
        throw Exception("Cannot open Dir (wrong size)");
    if (std::fseek(File, HeaderSize, SEEK_SET) != 0) throw EInOutError(103, FFileName, errno);
    if (std::fread(dir.data(), 1, dir.size(), File) < dir.size())
        throw Exception("Cannot open Dir (wrong size)");

    // One slot for each entry, at the same index and marked msOnDisk. AddFile keeps the two lists
    // in step by appending to both.
    FMemFiles.resize(FHeader.Count);
    FDir.reserve(FHeader.Count);
    FIndex.reserve(FHeader.Count);
    for (size_t i = 0; i < FHeader.Count; ++i) {
        FDir.push_back(ParseEntry(&dir[i * DirEntrySize]));
        FTotalSize += FDir.back().Size;
        AddToIndex(i);
    }
    FDataStart = HeaderSize + DirEntrySize * FHeader.Count;
}

TFileFolder TFileFolder::CreateNew(const std::string& FileName) {
    TFileFolder folder;
    folder.FFileName = FileName;
    // 0xFFFF is the complement of a count of 0, so an archive saved empty passes the check on
    // opening.
    folder.FHeader = {FolderLabel, FolderVersion, 0, 0xFFFF};
    folder.FDataStart = HeaderSize;
    return folder;
}

void TFileFolder::AddToIndex(size_t Index) {
    // The first entry of a name keeps it: a later one that differs in letter case is unread.
    FIndex.try_emplace(LowerCase(FDir[Index].Name), static_cast<int>(Index));
}

int TFileFolder::IndexOf(const std::string& Name) const {
    const auto found = FIndex.find(LowerCase(Name));
    return found == FIndex.end() ? -1 : found->second;
}

void TFileFolder::LoadFile(const std::string& Name) {
    // Runs before anything is changed, so a hook that raises leaves the member as it was.
    if (OnRead) OnRead();
    const int i = IndexOf(Name);
    if (i < 0) throw Exception("Cannot load file (wrong file name)");
    // Plain system calls: an archive of many members is read member by member.
    const FileHandle file(::open(FFileName.c_str(), O_RDWR | O_CLOEXEC));
    if (file.Fd < 0) throw EInOutError(OpenErrorCode(errno), FFileName, errno);

    TMemFile& slot = FMemFiles[static_cast<size_t>(i)];
    const TDirEntry& entry = FDir[static_cast<size_t>(i)];
    slot.Stream->Clear();

    // The directory is outside data: never trust it to stay inside the file.
    struct stat info {};
    if (::fstat(file.Fd, &info) != 0) throw EInOutError(103, FFileName, errno);
    const int64_t fileLength = info.st_size;
    const int64_t start = int64_t{FDataStart} + entry.Offset;
    // The sum is made in 64 bits, so large values cannot wrap past the test. With data starting at
    // 152, an offset of 100 and a size of 50, the file must have at least 302 bytes.
    if (entry.Offset < 0 || entry.Size < 0 || start + entry.Size > fileLength)
        throw Exception("Cannot load file (wrong file size)");

    slot.Stream->SetSize(entry.Size);
    if (!ReadAt(file.Fd, slot.Stream->Memory(), static_cast<size_t>(entry.Size), start)) {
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
    const int64_t total = FTotalSize + Source.Size();
    if (FDir.size() >= 0xFFFF || total > std::numeric_limits<int32_t>::max())
        throw Exception("Cannot add file (archive full)");

    TDirEntry entry;
    entry.Name = Name.substr(0, MaxMemberName);
    entry.Tag = Tag;
    entry.Size = static_cast<int32_t>(Source.Size());
    // Entry and slot are both complete before either list grows, so a failed copy of Source leaves
    // the archive unchanged.
    TMemFile slot;
    slot.Stream->LoadFromStream(Source);
    slot.Status = msInMemory;
    FDir.push_back(std::move(entry));
    FMemFiles.push_back(std::move(slot));
    FTotalSize = total;
    AddToIndex(FDir.size() - 1);
    // Only the count changes here. FDataStart still describes the file on disk, where unread
    // members must be found; moving it now would make LoadFile read 48 bytes too far.
    FHeader.Count = static_cast<uint16_t>(FHeader.Count + 1);
    FHeader.CountCheck = static_cast<uint16_t>(~FHeader.Count);
}

void TFileFolder::RecalcOffsets() {
    // Kept in step with the directory, so that no header written disagrees with it.
    FHeader.Count = static_cast<uint16_t>(FDir.size());
    FHeader.CountCheck = static_cast<uint16_t>(~FHeader.Count);
    // Three members put the data at 8 + 3 * 48 = 152, and sizes of 10, 20 and 5 get the offsets 0,
    // 10 and 30. From here on the offsets fit the file about to be written, not the one already
    // there.
    FDataStart = HeaderSize + DirEntrySize * static_cast<int32_t>(FDir.size());
    int32_t offset = 0;
    for (TDirEntry& e : FDir) {
        e.Offset = offset;
        offset += e.Size;
    }
}

void TFileFolder::Save() {
    // Must come before RecalcOffsets: LoadFile finds the bytes by the old offsets and data start.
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
        // Fits the name field, as ParseEntry and AddFile both cut names to 32 characters. Bytes
        // not set here stay 0 from the buffer's construction.
        p[0] = static_cast<uint8_t>(e.Name.size());
        std::copy(e.Name.begin(), e.Name.end(), p + NameOffset);
        PutI32(p + OffsetOffset, e.Offset);
        PutI32(p + SizeOffset, e.Size);
        PutU16(p + TagOffset, e.Tag);
    }

    try {
        TAtomicFile file(FFileName);
        file.Write(head.data(), head.size());
        // Slots are written in directory order with no gaps, which is the layout RecalcOffsets
        // assumed.
        for (const TMemFile& m : FMemFiles)
            file.Write(m.Stream->Memory(), static_cast<size_t>(m.Stream->Size()));
        file.Commit();
    } catch (const EFileReplace& e) {
        throw EInOutError(
            e.Stage == EFileReplace::Create ? OpenErrorCode(e.ErrorCode) : WriteErrorCode,
            FFileName, e.ErrorCode);
    }
}

TMemoryStream& TFileFolder::Member(const std::string& Name) {
    const int i = IndexOf(Name);
    // A missing name also goes to LoadFile, which raises, so the index below is not used with -1.
    // A member read earlier is read again, into the same stream, so a reference from a previous
    // call sees its contents replaced.
    if (i < 0 || FMemFiles[static_cast<size_t>(i)].Status != msInMemory) LoadFile(Name);
    TMemoryStream& stream = *FMemFiles[static_cast<size_t>(i)].Stream;
    stream.SetPosition(0);
    return stream;
}

void TFileFolder::Release(const std::string& Name) {
    const int i = IndexOf(Name);
    // The stream of an added member may be its only copy, so it is kept. The others go back to
    // msOnDisk, which makes LoadAll read them again before a save.
    if (i < 0 || FMemFiles[static_cast<size_t>(i)].Status == msInMemory) return;
    FMemFiles[static_cast<size_t>(i)].Stream->Clear();
    FMemFiles[static_cast<size_t>(i)].Status = msOnDisk;
}
