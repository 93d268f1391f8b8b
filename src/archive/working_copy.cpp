#include "archive/working_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/image/png_image.h"

namespace {

// A name's extension: all after its first full stop, as the conversion splits it.
std::string ExtOf(const std::string& Name) {
    const size_t dot = Name.find('.');
    return dot == std::string::npos ? "" : Name.substr(dot + 1);
}

// The shipped member a member of the copy comes from; Copied when the conversion took its
// bytes as they are.
struct TSource {
    std::string Name;
    bool Copied = true;
};

TSource SourceOf(const std::string& Name) {
    const std::string Base = Name.substr(0, Name.find('.'));
    const std::string Ext = ExtOf(Name);
    if (Ext == "PNG") return {Base + "._PNG", false};
    if (Ext == "PnG") return {Base + "._PnG", false};
    if (Ext == "_JPG" || Ext == "_PNG") return {Base + ".PNG", false};
    if (Ext == "_PnG") return {Base + ".PnG", false};
    if (Ext == "_jpg") return {Base + ".jpg", true};
    return {Name, true};
}

bool IsPicture(const std::string& Name) {
    const std::string Ext = ExtOf(Name);
    return Ext == "PNG" || Ext == "PnG" || Ext == "_PNG" || Ext == "_PnG";
}

// How many members the conversion makes of one shipped member.
size_t MadeOf(const std::string& Name) {
    const std::string Ext = ExtOf(Name);
    if (Ext == "PNG" || Ext == "PnG") return 2;
    if (Ext == "_JPG" || Ext == "_jpg") return 0;
    return 1;
}

// An archive's file, open for the look: each member is read into a buffer used again for
// the next, with no open per member.
class TArchiveReader {
public:
    explicit TArchiveReader(const TFileFolder& Folder)
        : FFolder(Folder), FFd(::open(Folder.FileName().c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat Info {};
        if (FFd >= 0 && ::fstat(FFd, &Info) == 0) FLength = Info.st_size;
    }
    ~TArchiveReader() {
        if (FFd >= 0) ::close(FFd);
    }
    TArchiveReader(const TArchiveReader&) = delete;
    TArchiveReader& operator=(const TArchiveReader&) = delete;

    int64_t Length() const { return FLength; }

    // Member Index's bytes; false when its entry points outside the file or the read fails.
    bool Read(int Index, std::vector<uint8_t>& Bytes) const {
        const TDirEntry& E = FFolder.Dir()[size_t(Index)];
        const int64_t Start = int64_t{FFolder.DataStart()} + E.Offset;
        if (E.Offset < 0 || E.Size < 0 || Start + E.Size > FLength) return false;
        Bytes.resize(size_t(E.Size));
        for (size_t Done = 0; Done < Bytes.size();) {
            const ssize_t Got = ::pread(FFd, Bytes.data() + Done, Bytes.size() - Done,
                                        static_cast<off_t>(Start + int64_t(Done)));
            if (Got < 0 && errno == EINTR) continue;
            if (Got <= 0) return false;
            Done += size_t(Got);
        }
        return true;
    }

private:
    const TFileFolder& FFolder;
    int FFd;
    int64_t FLength = -1;
};

bool LaidOutWhole(const TFileFolder& Copy, int64_t Length) {
    int64_t End = 0;
    for (size_t i = 0; i < Copy.Dir().size(); ++i) {
        const TDirEntry& E = Copy.Dir()[i];
        if (E.Offset != End || E.Size < 0 || Copy.IndexOf(E.Name) != int(i)) return false;
        End += E.Size;
    }
    return int64_t{Copy.DataStart()} + End == Length;
}

struct TLook {
    TLook(const TFileFolder& C, const TFileFolder& S)
        : Copy(C), Shipped(S), CopyFile(C), ShippedFile(S) {}

    const TFileFolder& Copy;
    const TFileFolder& Shipped;
    TArchiveReader CopyFile, ShippedFile;
    std::vector<uint8_t> Made, Kept;  // buffers of the member looked at

    bool MemberWhole(int Index) {
        const std::string& Name = Copy.Dir()[size_t(Index)].Name;
        const TSource Source = SourceOf(Name);
        const int From = Shipped.IndexOf(Source.Name);
        if (From < 0 || Shipped.Dir()[size_t(From)].Name != Source.Name) return false;
        if (!CopyFile.Read(Index, Made)) return false;
        if (Source.Copied) return ShippedFile.Read(From, Kept) && Made == Kept;
        // A JPEG the conversion made has nothing to be checked by.
        return !IsPicture(Name) || PNGChunksIntact(Made.data(), Made.size());
    }
};

}  // namespace

bool FolderOpenedWhole(const TFileFolder& Folder) {
    const TFolderHeader& H = Folder.Header();
    return H.Label == FolderLabel && H.Version <= FolderVersion &&
           H.Count == static_cast<uint16_t>(~H.CountCheck) && Folder.Dir().size() == H.Count;
}

bool WorkingCopyWhole(const TFileFolder& Copy, const TFileFolder& Shipped) {
    if (!FolderOpenedWhole(Copy)) return false;
    size_t Expected = 0;
    for (const TDirEntry& E : Shipped.Dir()) Expected += MadeOf(E.Name);
    if (Copy.Dir().size() != Expected) return false;
    TLook Look(Copy, Shipped);
    if (!LaidOutWhole(Copy, Look.CopyFile.Length())) return false;
    // Every start looks at every member: on every core, in runs taken in turn, so that the
    // look holds the start up little.
    constexpr size_t Run = 16;
    const size_t Count = Copy.Dir().size();
    std::atomic<size_t> Next{0};
    std::atomic<bool> Whole{true};
    auto LookAtRuns = [&](TLook& L) {
        for (size_t First; Whole && (First = Next.fetch_add(Run)) < Count;)
            for (size_t i = First; i < std::min(First + Run, Count); ++i)
                if (!L.MemberWhole(int(i))) {
                    Whole = false;
                    return;
                }
    };
    const size_t Threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                            (Count + Run - 1) / Run);
    std::vector<std::exception_ptr> Failed(Threads);
    {
        std::vector<std::jthread> Helpers;
        for (size_t k = 1; k < Threads; ++k) {
            try {
                Helpers.emplace_back([&, k] {
                    try {
                        // A helper that cannot open the files leaves its runs to the others.
                        TLook Own(Copy, Shipped);
                        if (Own.CopyFile.Length() >= 0 && Own.ShippedFile.Length() >= 0)
                            LookAtRuns(Own);
                    } catch (...) {
                        Failed[k] = std::current_exception();
                        Whole = false;
                    }
                });
            } catch (const std::system_error&) {
                break;  // the threads there are do it all
            }
        }
        LookAtRuns(Look);
    }
    // What failed on a helper fails the look as it would have on this thread.
    for (const std::exception_ptr& E : Failed)
        if (E) std::rethrow_exception(E);
    return Whole;
}
