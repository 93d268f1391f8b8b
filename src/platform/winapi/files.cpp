/*
 * Wraps std::filesystem and POSIX calls for building paths, testing, making and deleting files,
 * appending text lines and listing folders. File system errors land in local error codes and come
 * back as false, a shorter list or a fallback folder. The functions share no state. Case is folded
 * for ASCII letters only, whatever the locale.
 */
#include "platform/winapi/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

// Orders by the first characters that differ once lowered, compared as unsigned so that bytes from
// 0x80 up come after ASCII. When one name begins the other, the shorter goes first: "Save" before
// "save1".
bool LessIgnoringCase(const std::string& A, const std::string& B) {
    const auto Pair = std::mismatch(A.begin(), A.end(), B.begin(), B.end(),
                                    [](char X, char Y) { return LowerAscii(X) == LowerAscii(Y); });
    if (Pair.first == A.end() || Pair.second == B.end()) {
        if (A.size() != B.size()) return A.size() < B.size();
        return A < B;  // equal but for case: keep a fixed order
    }
    return static_cast<unsigned char>(LowerAscii(*Pair.first)) <
           static_cast<unsigned char>(LowerAscii(*Pair.second));
}

// An empty Suffix matches every name, so ListFiles then returns all the regular files.
bool EndsWithIgnoringCase(const std::string& Name, std::string_view Suffix) {
    if (Name.size() < Suffix.size()) return false;
    const size_t Start = Name.size() - Suffix.size();
    for (size_t i = 0; i < Suffix.size(); ++i)
        if (LowerAscii(Name[Start + i]) != LowerAscii(Suffix[i])) return false;
    return true;
}

}  // namespace

std::string GamePath(const std::string& Folder, std::string_view Name) {
    fs::path Result(Folder);
    size_t Start = 0;
    while (Start <= Name.size()) {
        // After the last backslash find gives npos, which min turns into the size; Start then
        // becomes size + 1 and ends the loop. A name a\b gives the parts [0,1) and [2,3), and
        // empty parts are skipped.
        const size_t End = std::min(Name.find('\\', Start), Name.size());
        if (End > Start) Result /= fs::path(std::string(Name.substr(Start, End - Start)));
        Start = End + 1;
    }
    return Result.string();
}

std::string ProgramFolderPath() {
    std::error_code Error;
    fs::path Exe = fs::read_symlink("/proc/self/exe", Error);
    // When the link to the executable cannot be read, the current folder stands in for it.
    fs::path Folder = Error ? fs::current_path(Error) : Exe.parent_path();
    std::string Result = Folder.string();
    if (Result.empty() || Result.back() != fs::path::preferred_separator)
        Result += fs::path::preferred_separator;
    return Result;
}

bool FileExists(const std::string& Path) {
    std::error_code Error;
    return fs::is_regular_file(Path, Error);
}

bool DirectoryExists(const std::string& Path) {
    std::error_code Error;
    return fs::is_directory(Path, Error);
}

bool ForceDirectories(const std::string& Path) {
    std::error_code Error;
    fs::create_directories(Path, Error);
    // Asked afresh, because create_directories also returns false when the folder was already
    // there.
    return DirectoryExists(Path);
}

bool DeleteFile(const std::string& Path) {
    std::error_code Error;
    // symlink_status looks at the link itself, so a symbolic link is refused even when it leads to
    // a regular file.
    if (!fs::is_regular_file(fs::symlink_status(Path, Error))) return false;
    return fs::remove(Path, Error);
}

bool AppendTextLine(const std::string& Path, const std::string& Line) noexcept {
    std::string Bytes;
    try {
        Bytes = "\r\n" + Line + "\r\n";
    } catch (...) {
        return false;  // no memory for the line
    }
    // Read access is for the look at the last byte below; O_APPEND puts the write at the end of
    // the file as it is at that moment.
    const int Handle = open(Path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (Handle < 0) return false;
    // Counts as ended until a byte says otherwise, so an empty file gets no blank line first.
    char Last = '\n';
    const off_t Size = lseek(Handle, 0, SEEK_END);
    if (Size > 0 && pread(Handle, &Last, 1, Size - 1) != 1) Last = '\n';
    // Skips the leading CR LF unless the last line lacks its end: after "abc" the write is CR LF,
    // Line, CR LF.
    const char* Start = Bytes.data() + (Last == '\n' ? 2 : 0);
    const size_t Count = Bytes.size() - static_cast<size_t>(Start - Bytes.data());
    // One write: lines of two writers never interleave, and a kill leaves whole lines.
    ssize_t Done;
    // A write stopped by a signal with EINTR has written nothing, so repeating it cannot double
    // the line.
    do {
        Done = write(Handle, Start, Count);
    } while (Done < 0 && errno == EINTR);
    const bool Whole = Done == static_cast<ssize_t>(Count);
    // A disk that filled up in the middle of the line: the log keeps no broken line.
    [[maybe_unused]] const bool Cut =
        !Whole && Done > 0 && Size >= 0 && ftruncate(Handle, Size) == 0;
    const bool Closed = close(Handle) == 0;
    return Whole && Closed;
}

std::vector<std::string> ListFiles(const std::string& Folder, std::string_view Extension) {
    std::vector<std::string> Names;
    std::error_code Error;
    // A folder that cannot be opened gives an empty list; an error midway ends the walk and keeps
    // the names found so far.
    for (fs::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error)) {
        std::error_code StatusError;
        if (!It->is_regular_file(StatusError)) continue;
        std::string Name = It->path().filename().string();
        if (EndsWithIgnoringCase(Name, Extension)) Names.push_back(std::move(Name));
    }
    std::sort(Names.begin(), Names.end(), LessIgnoringCase);
    return Names;
}
