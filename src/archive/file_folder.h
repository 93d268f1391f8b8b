#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vcl/memory_stream.h"

// The game's archive (".zxc"): an 8-byte header, a directory of 48-byte entries, then the
// members' bytes back to back, all little-endian.
inline constexpr uint16_t FolderLabel = 12345;
inline constexpr uint16_t FolderVersion = 0;
inline constexpr int MaxMemberName = 32;

struct TFolderHeader {
    uint16_t Label = 0;
    uint16_t Version = 0;
    uint16_t Count = 0;
    uint16_t CountCheck = 0;
};

struct TDirEntry {
    std::string Name;    // at most MaxMemberName characters
    int32_t Offset = 0;  // from the start of the data area
    int32_t Size = 0;
    uint16_t Tag = 0;
};

// Status of a member's stream.
enum : uint8_t {
    msLoaded = 0,   // holds the member as last read from the file
    msOnDisk = 1,   // not read yet; stream empty
    msInMemory = 2  // added in memory, exists only in its stream
};

struct TMemFile {
    std::unique_ptr<TMemoryStream> Stream = std::make_unique<TMemoryStream>();
    uint8_t Status = msOnDisk;
};

// No file handle is held between calls: every operation opens and closes the file itself.
class TFileFolder {
public:
    // Opens an existing archive and reads its header and directory. A damaged header or
    // directory is not reported here: the archive then offers no readable members, as does
    // one whose directory is longer than the file. A file that cannot be opened for reading
    // and writing raises "I/O error 103".
    explicit TFileFolder(const std::string& FileName);
    // An empty archive bound to a file name; nothing touches the disk until Save.
    static TFileFolder CreateNew(const std::string& FileName);

    TFileFolder(TFileFolder&&) = default;
    TFileFolder& operator=(TFileFolder&&) = default;
    TFileFolder(const TFileFolder&) = delete;
    TFileFolder& operator=(const TFileFolder&) = delete;

    // First entry whose name matches without regard to ASCII letter case; -1 for none.
    int IndexOf(const std::string& Name) const;
    // Reads the member from the file into its stream (every call reads the file again).
    void LoadFile(const std::string& Name);
    void LoadAll();
    // Appends a copy of the whole of Source; the name is cut to MaxMemberName characters.
    void AddFile(const std::string& Name, uint16_t Tag, const TMemoryStream& Source);
    void RecalcOffsets();
    // Writes the whole archive to FileName, reading members still on disk first. The file is
    // replaced in one step: a failed or cut-short save leaves the old file or none.
    void Save();

    // The readers' way in: loads the member unless it lives in memory, and returns its
    // stream at position 0. The stream stays the archive's.
    TMemoryStream& Member(const std::string& Name);
    // Lets go of the bytes of a member read from the file: its next read reads them again.
    // A member added in memory keeps them.
    void Release(const std::string& Name);

    // Called before every read of a member from the file; it may raise to stop the reader.
    std::function<void()> OnRead;

    const std::string& FileName() const { return FFileName; }
    int32_t DataStart() const { return FDataStart; }
    const TFolderHeader& Header() const { return FHeader; }
    const std::vector<TDirEntry>& Dir() const { return FDir; }
    uint8_t Status(int Index) const { return FMemFiles.at(static_cast<size_t>(Index)).Status; }
    TMemoryStream& Stream(int Index) { return *FMemFiles.at(static_cast<size_t>(Index)).Stream; }

private:
    TFileFolder() = default;
    void ReadHeaderAndDir(std::FILE* File);
    void AddToIndex(size_t Index);

    std::string FFileName;
    int32_t FDataStart = 0;
    TFolderHeader FHeader;
    std::vector<TDirEntry> FDir;
    std::vector<TMemFile> FMemFiles;
    // Lower-cased name to its first entry, and the sum of the entries' sizes: an archive of
    // tens of thousands of members is read and built without a scan per member.
    std::unordered_map<std::string, int> FIndex;
    int64_t FTotalSize = 0;
};
