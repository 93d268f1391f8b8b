#include "platform/winapi/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TemporaryMark = ".tmp";
constexpr size_t MaxNameBytes = 255;  // of one folder entry

std::string StageText(EFileReplace::TStage Stage) {
    return Stage == EFileReplace::Create ? "cannot create a file beside " : "cannot write ";
}

// The pid of a name "<name>.tmp<pid>", or 0 when the name is not of that form.
long PidOfTemporary(const std::string& Name) {
    const size_t Mark = Name.rfind(TemporaryMark);
    if (Mark == std::string::npos || Mark == 0) return 0;
    const std::string Digits = Name.substr(Mark + TemporaryMark.size());
    if (Digits.empty() || Digits.size() > 9 ||
        Digits.find_first_not_of("0123456789") != std::string::npos || Digits[0] == '0')
        return 0;
    return std::stol(Digits);
}

bool ProcessRuns(long Pid) { return kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM; }

// The rename is only durable once the folder's entry is on the disk. The new file is in
// place whatever happens here, so a folder that cannot be synced is no failure.
void SyncFolderOf(const std::string& Path) {
    fs::path Folder = fs::path(Path).parent_path();
    if (Folder.empty()) Folder = ".";
    const int Handle = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Handle < 0) return;
    fsync(Handle);
    close(Handle);
}

}  // namespace

EFileReplace::EFileReplace(TStage Stage, int ErrorCode, const std::string& Path)
    : std::runtime_error(StageText(Stage) + Path + ": " + std::strerror(ErrorCode)),
      Stage(Stage),
      ErrorCode(ErrorCode) {}

std::string TemporaryNameOf(const std::string& Path, long Pid) {
    const std::string Mark = std::string(TemporaryMark) + std::to_string(Pid);
    const fs::path File(Path);
    std::string Name = File.filename().string();
    // A name near the limit leaves no room for the mark: the name gives way, a whole UTF-8
    // character at a time.
    if (Name.size() + Mark.size() > MaxNameBytes) {
        size_t Keep = MaxNameBytes - Mark.size();
        while (Keep > 0 && (static_cast<unsigned char>(Name[Keep]) & 0xC0) == 0x80) --Keep;
        Name.resize(Keep);
    }
    return (File.parent_path() / (Name + Mark)).string();
}

TAtomicFile::TAtomicFile(const std::string& Path)
    : FPath(Path), FTemporary(TemporaryNameOf(Path, getpid())) {
    // A temporary file of this name can only be one a killed process of the same pid left.
    unlink(FTemporary.c_str());
    FHandle = open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EFileReplace(EFileReplace::Create, errno, FPath);
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Discard() {
    if (FHandle < 0) return;
    close(FHandle);
    FHandle = -1;
    unlink(FTemporary.c_str());
}

void TAtomicFile::Write(const void* Data, size_t Count) {
    if (FHandle < 0) throw EFileReplace(EFileReplace::Write, EBADF, FPath);
    const char* Bytes = static_cast<const char*>(Data);
    while (Count > 0) {
        const ssize_t Done = write(FHandle, Bytes, Count);
        if (Done < 0 && errno == EINTR) continue;
        if (Done <= 0) {
            const int Error = Done < 0 ? errno : ENOSPC;
            Discard();
            throw EFileReplace(EFileReplace::Write, Error, FPath);
        }
        Bytes += Done;
        Count -= static_cast<size_t>(Done);
    }
}

void TAtomicFile::Commit() {
    if (FHandle < 0) throw EFileReplace(EFileReplace::Write, EBADF, FPath);
    int Error = 0;
    // Writing in place kept the file's permissions; the replacement keeps them too.
    struct stat Old;
    if (stat(FPath.c_str(), &Old) == 0 && fchmod(FHandle, Old.st_mode & 07777) != 0) Error = errno;
    if (Error == 0 && fsync(FHandle) != 0) Error = errno;
    if (close(FHandle) != 0 && Error == 0) Error = errno;
    FHandle = -1;
    if (Error == 0 && rename(FTemporary.c_str(), FPath.c_str()) != 0) Error = errno;
    if (Error != 0) {
        unlink(FTemporary.c_str());
        throw EFileReplace(EFileReplace::Write, Error, FPath);
    }
    SyncFolderOf(FPath);
}

void ReplaceFile(const std::string& Path, const void* Data, size_t Count) {
    TAtomicFile File(Path);
    File.Write(Data, Count);
    File.Commit();
}

void RemoveLeftoverTemporaries(const std::string& Folder) {
    std::error_code Error;
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
        std::error_code StatusError;
        if (!It->is_regular_file(StatusError)) continue;
        const long Pid = PidOfTemporary(It->path().filename().string());
        if (Pid > 0 && !ProcessRuns(Pid)) fs::remove(It->path(), StatusError);
    }
}
