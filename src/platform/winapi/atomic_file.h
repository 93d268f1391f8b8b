#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// The one way the game replaces a player's file: the bytes go to a temporary file beside it
// ("<name>.tmp<pid>"), which is flushed to the disk and renamed over the file, and then the
// folder is synced. A kill or a full disk at any moment leaves the old file or the whole new
// one, never less.

// Why a replacement failed: the temporary file could not be made, or it could not be
// written whole and put in place. Callers turn it into the error their file is known by.
class EFileReplace : public std::runtime_error {
public:
    enum TStage { Create, Write };
    EFileReplace(TStage Stage, int ErrorCode, const std::string& Path);
    TStage Stage;
    int ErrorCode;  // errno
};

class TAtomicFile {
public:
    // Raises EFileReplace (Create) when the temporary file cannot be made.
    explicit TAtomicFile(const std::string& Path);
    // Removes the temporary file unless Commit put it in place.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Raise EFileReplace (Write); the old file is then untouched.
    void Write(const void* Data, size_t Count);
    void Commit();

private:
    void Discard();

    std::string FPath;
    std::string FTemporary;
    int FHandle = -1;
};

// Data as the whole new contents of Path, through TAtomicFile.
void ReplaceFile(const std::string& Path, const void* Data, size_t Count);

// The name of the temporary file that process Pid writes for Path: within the 255 bytes of
// a folder entry, the end of Path's own name cut off where the mark needs the room.
std::string TemporaryNameOf(const std::string& Path, long Pid);

// Removes the temporary files that writers killed before their rename left in Folder; a
// file of a process that still runs is left to it. Nothing else in the folder is touched.
void RemoveLeftoverTemporaries(const std::string& Folder);
