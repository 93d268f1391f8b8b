#include "engine/picture_decoder.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "archive/file_folder.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"

namespace {

// How far the workers may decode beyond what was taken, so that what waits to be taken
// stays a few megabytes.
constexpr size_t WindowPerWorker = 16;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string KeyOf(const std::string& FileName, const std::string& StoredName, TPictureKind Kind) {
    return FileName + '\0' + StoredName + '\0' + char('0' + int(Kind));
}

// The member's bytes straight from the file, checked against its length as the archive
// checks them; empty when anything is wrong.
std::vector<uint8_t> ReadBytes(const std::string& FileName, int64_t Start, int32_t Size) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(FileName.c_str(), "rb"));
    if (!file || Size <= 0 || std::fseek(file.get(), 0, SEEK_END) != 0) return {};
    const long length = std::ftell(file.get());
    if (length < 0 || Start < 0 || Start + Size > length ||
        std::fseek(file.get(), static_cast<long>(Start), SEEK_SET) != 0)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(Size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return {};
    return bytes;
}

}  // namespace

TPictureDecoder::~TPictureDecoder() { Clear(); }

void TPictureDecoder::StartWorkers() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // The game's thread takes the pictures and makes the surfaces meanwhile.
    FWindow = WindowPerWorker * (cores - 1);
    for (unsigned i = 0; i + 1 < cores; ++i) FWorkers.emplace_back([this] { Work(); });
}

void TPictureDecoder::Queue(const TFileFolder& Folder, const std::string& Member,
                            TPictureKind Kind) {
    const int index = Folder.IndexOf(Member);
    if (index < 0 || Folder.Status(index) == msInMemory) return;
    const TDirEntry& entry = Folder.Dir()[static_cast<size_t>(index)];
    const std::string key = KeyOf(Folder.FileName(), entry.Name, Kind);
    const std::lock_guard<std::mutex> hold(FLock);
    if (FKept.count(key) && !FKeptQueued[key]) {
        FKeptQueued[key] = true;
        return;
    }
    TJob job;
    job.FileName = Folder.FileName();
    job.Start = int64_t{Folder.DataStart()} + entry.Offset;
    job.Size = entry.Size;
    job.Kind = Kind;
    FQueued.emplace(key, FJobs.size());
    FJobs.push_back(std::move(job));
    if (FWorkers.empty()) StartWorkers();
    FWork.notify_one();
}

void TPictureDecoder::Keep(const std::string& FileName, const std::string& StoredName,
                           TPictureKind Kind, TImageRows Image) {
    const std::lock_guard<std::mutex> hold(FLock);
    FKept[KeyOf(FileName, StoredName, Kind)] = std::move(Image);
}

bool TPictureDecoder::Take(const TFileFolder& Folder, const std::string& Member,
                           TPictureKind Kind, TImageRows& Image) {
    const int index = Folder.IndexOf(Member);
    if (index < 0 || Folder.Status(index) == msInMemory) return false;
    const std::string key =
        KeyOf(Folder.FileName(), Folder.Dir()[static_cast<size_t>(index)].Name, Kind);
    std::unique_lock<std::mutex> hold(FLock);
    if (const auto kept = FKept.find(key); kept != FKept.end()) {
        Image = std::move(kept->second);
        FKept.erase(kept);
        return true;
    }
    const auto queued = FQueued.find(key);
    if (queued == FQueued.end()) return false;
    const size_t i = queued->second;
    FQueued.erase(queued);
    if (i + 1 > FConsumed) {
        FConsumed = i + 1;
        FWork.notify_all();
    }
    FDecoded.wait(hold, [&] { return FJobs[i].State == TJob::Decoded || FJobs[i].State == TJob::Failed; });
    const bool decoded = FJobs[i].State == TJob::Decoded;
    if (decoded) Image = std::move(FJobs[i].Image);
    FJobs[i].Image = {};
    FJobs[i].State = TJob::Taken;
    return decoded;
}

void TPictureDecoder::Work() {
    std::unique_lock<std::mutex> hold(FLock);
    for (;;) {
        FWork.wait(hold, [&] {
            return FStopping || (FNext < FJobs.size() && FNext < FConsumed + FWindow);
        });
        if (FStopping) return;
        const size_t i = FNext++;
        FJobs[i].State = TJob::Running;
        const std::string fileName = FJobs[i].FileName;
        const int64_t start = FJobs[i].Start;
        const int32_t size = FJobs[i].Size;
        const TPictureKind kind = FJobs[i].Kind;
        hold.unlock();
        TImageRows image;
        bool decoded = false;
        try {
            const std::vector<uint8_t> bytes = ReadBytes(fileName, start, size);
            if (!bytes.empty()) {
                image = kind == TPictureKind::Png ? ReadPNG(bytes.data(), bytes.size())
                                                  : ReadJPEG(bytes.data(), bytes.size());
                decoded = true;
            }
        } catch (const std::exception&) {
            // The loader decodes it again and raises the error in its place.
        }
        hold.lock();
        FJobs[i].Image = std::move(image);
        FJobs[i].State = decoded ? TJob::Decoded : TJob::Failed;
        FDecoded.notify_all();
    }
}

void TPictureDecoder::Clear() {
    {
        const std::lock_guard<std::mutex> hold(FLock);
        FStopping = true;
        FWork.notify_all();
    }
    FWorkers.clear();  // joins them
    FJobs.clear();
    FQueued.clear();
    FKept.clear();
    FKeptQueued.clear();
    FNext = FConsumed = 0;
    FStopping = false;
}
