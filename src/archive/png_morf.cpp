#include "archive/png_morf.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "archive/image_routines.h"
#include "platform/vcl/errors.h"

namespace fs = std::filesystem;

namespace {

// Members the conversion makes carry this tag; copies keep their own.
constexpr uint16_t MadeTag = 2;

// A member the conversion needs beside the one it converts.
const TMemoryStream& Partner(TFileFolder& Source, const std::string& Name) {
    if (Source.IndexOf(Name) < 0) throw Exception("File " + Name + " does not exist!");
    return Source.Member(Name);
}

// A member that would hold no valid picture is refused, never stored.
[[noreturn]] void ConversionFailed(const std::string& Name) {
    throw Exception("Can not convert file " + Name + "!");
}

struct TMadeFile {
    std::string Name;
    uint16_t Tag = MadeTag;
    TMemoryStream Stream;
    TImageRows Picture;  // a joined picture, decoded
};

// One source member's share of the copy. Its inputs are read from the archive on the calling
// thread; Make runs on any thread and touches nothing but the job.
struct TMorphJob {
    std::string Name, Base, Ext;
    uint16_t Tag = 0;
    TMemoryStream Input, PartnerInput;
    std::string PartnerName;
    std::vector<TMadeFile> Made;
    std::exception_ptr Error;

    void Add(std::string File, TMemoryStream Stream, uint16_t FileTag = MadeTag,
             TImageRows Picture = {}) {
        Made.push_back({std::move(File), FileTag, std::move(Stream), std::move(Picture)});
    }
    void Join(const std::string& Joined, int Level, bool KeepPicture) {
        TMemoryStream joined;
        TImageRows picture;
        switch (JoinJPEGAlpha(PartnerInput, Input, joined, Level,
                              KeepPicture ? &picture : nullptr)) {
            case TJoinResult::BadColor:
                ConversionFailed(PartnerName);
            case TJoinResult::BadAlpha:
                ConversionFailed(Name);
            case TJoinResult::Joined:
                break;
        }
        Add(Base + "." + Joined, std::move(joined), MadeTag, std::move(picture));
    }
    void Make(int Quality, int Level, bool KeepPictures) {
        if (Ext == "PNG") {
            TMemoryStream jpeg, alpha;
            if (!SplitPNG(Input, Quality, jpeg, alpha, Level)) ConversionFailed(Name);
            Add(Base + "._JPG", std::move(jpeg));
            Add(Base + "._PNG", std::move(alpha));
        } else if (Ext == "PnG") {
            TMemoryStream alpha;
            if (!PNGAlphaToPNG(Input, alpha, Level)) ConversionFailed(Name);
            Add(Base + "._PnG", std::move(alpha));
            Add(Base + "._jpg", std::move(PartnerInput));
        } else if (Ext == "_PNG") {
            Join("PNG", Level, KeepPictures);
        } else if (Ext == "_PnG") {
            Join("PnG", Level, KeepPictures);
        } else if (Ext != "_JPG" && Ext != "_jpg") {
            Add(Name, std::move(Input), Tag);
        }
    }
};

// The partner a member's conversion reads, if any.
std::string PartnerOf(const std::string& Base, const std::string& Ext) {
    if (Ext == "PnG") return Base + ".jpg";
    if (Ext == "_PNG") return Base + "._JPG";
    if (Ext == "_PnG") return Base + "._jpg";
    return {};
}

TMorphJob ReadJob(TFileFolder& Source, const TDirEntry& Entry) {
    TMorphJob job;
    job.Name = Entry.Name;
    job.Tag = Entry.Tag;
    const size_t dot = Entry.Name.find('.');
    job.Base = Entry.Name.substr(0, dot);
    job.Ext = dot == std::string::npos ? "" : Entry.Name.substr(dot + 1);
    if (job.Ext == "_JPG" || job.Ext == "_jpg") return job;
    try {
        job.PartnerName = PartnerOf(job.Base, job.Ext);
        if (!job.PartnerName.empty())
            job.PartnerInput.LoadFromStream(Partner(Source, job.PartnerName));
        job.Input.LoadFromStream(Source.Member(Entry.Name));
    } catch (...) {
        job.Error = std::current_exception();
    }
    return job;
}

// Runs every job's Make on a few threads; Done(i) is called on this thread, in order, as
// soon as job i and all before it are made, so the progress keeps moving.
void MakeAll(std::vector<TMorphJob>& Jobs, int Quality, int Level, bool KeepPictures,
             const std::function<void(size_t)>& Done) {
    std::mutex lock;
    std::condition_variable made;
    std::vector<char> finished(Jobs.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < Jobs.size();) {
            TMorphJob& job = Jobs[i];
            if (!job.Error) {
                try {
                    job.Make(Quality, Level, KeepPictures);
                } catch (...) {
                    job.Error = std::current_exception();
                }
            }
            const std::lock_guard<std::mutex> hold(lock);
            finished[i] = 1;
            made.notify_all();
        }
    };
    const size_t threads =
        std::min<size_t>({Jobs.size(), 8, std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::jthread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    if (pool.empty()) work();
    try {
        for (size_t i = 0; i < Jobs.size(); ++i) {
            std::unique_lock<std::mutex> hold(lock);
            made.wait(hold, [&] { return finished[i] != 0; });
            hold.unlock();
            Done(i);
        }
    } catch (...) {
        next = Jobs.size();  // the rest is not needed once one member failed
        throw;
    }
}

}  // namespace

std::string GetAttrValue(const std::string& Line, const std::string& Name) {
    const std::string opening = Name + "=\"";
    const size_t start = Line.find(opening);
    if (start == std::string::npos) return {};
    const size_t from = start + opening.size();
    const size_t close = Line.find('"', from);
    if (close == std::string::npos) return {};
    return Line.substr(from, close - from);
}

TPNGMorf::TPNGMorf(int Quality) : Quality(std::clamp(Quality, 0, 100)) {}

void TPNGMorf::Execute() {
    for (int i = 0; i < Jobs.Count(); ++i) {
        const std::string& line = Jobs.Strings(i);
        const std::string source = GetAttrValue(line, "Source");
        std::error_code ec;
        if (!fs::is_regular_file(source, ec)) throw Exception("Can not find file " + source + "!");
        const std::string dest = GetAttrValue(line, "Dest");
        if (fs::exists(dest, ec)) continue;
        // A folder that cannot be made shows as the failing write.
        const fs::path folder = fs::path(dest).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        MorphFile(source, dest);
    }
}

void TPNGMorf::MorphFile(const std::string& Source, const std::string& Dest) {
    std::error_code ec;
    if (!fs::is_regular_file(Source, ec)) return;
    // The game never converts a copy that exists, so a half-written one must never be seen
    // under its real name: the archive's save replaces the file only once it is whole.
    TFileFolder source(Source);
    TFileFolder dest = TFileFolder::CreateNew(Dest);
    MorphFolder(source, dest);
    dest.Save();
}

void TPNGMorf::MorphFolder(TFileFolder& Source, TFileFolder& Dest) {
    std::vector<TMorphJob> jobs;
    jobs.reserve(Source.Dir().size());
    for (const TDirEntry& entry : Source.Dir()) jobs.push_back(ReadJob(Source, entry));
    const int High = static_cast<int>(jobs.size()) - 1;
    if (High > 0 && Progress) Progress(Source.FileName(), 0);
    // Members are added in the source's order and the first failing one is reported, as if
    // they were converted one by one.
    MakeAll(jobs, Quality, PngLevel, bool(Joined), [&](size_t i) {
        TMorphJob& job = jobs[i];
        if (job.Error) std::rethrow_exception(job.Error);
        for (TMadeFile& file : job.Made) {
            Dest.AddFile(file.Name, file.Tag, file.Stream);
            if (Joined && file.Picture.Width > 0)
                Joined(Dest.FileName(), Dest.Dir().back().Name, std::move(file.Picture));
        }
        job.Made.clear();
        if (High > 0 && Progress && int(i) < High)
            Progress(Source.FileName(), int(i + 1) * 100 / High);
    });
}
