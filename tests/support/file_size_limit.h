#pragma once

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

// While it lives, a write that would make any file of this process larger than Bytes fails
// (EFBIG, as a full disk fails it) instead of reaching the disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = Old;
        Limit.rlim_cur = Bytes;
        Active = setrlimit(RLIMIT_FSIZE, &Limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active = false;

private:
    rlimit Old{};
    void (*OldHandler)(int) = SIG_DFL;
};

// The names in Folder that start with the file name of Path and are not Path itself: what a
// writer of Path left beside it.

inline std::vector<std::string> LeftoversBeside(const std::string& Path) {
    namespace fs = std::filesystem;
    const fs::path File(Path);
    const std::string Name = File.filename().string();
    std::vector<std::string> Found;
    std::error_code Error;
    for (fs::directory_iterator It(File.parent_path(), Error), End; !Error && It != End;
         It.increment(Error)) {
        const std::string Other = It->path().filename().string();
        if (Other != Name && Other.rfind(Name, 0) == 0) Found.push_back(Other);
    }
    return Found;
}
