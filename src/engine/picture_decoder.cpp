#include "engine/picture_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>

#include "archive/file_folder.h"
#include "engine/pixel_convert.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"

namespace {

// How many pictures each worker may decode beyond what was taken, so that what waits to be
// taken stays a few megabytes.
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

// The surface the PNG loader would make of the picture; its colour rows are let go. Without
// memory for it the loader tries again itself.
void MakeSurface(TDecodedPicture& Picture, int32_t Bits) {
    TImageRows& image = Picture.Image;
    try {
        LPDIRECTDRAWSURFACE7 surface =
            IDirectDrawSurface7::CreateOffscreen(image.Width, image.Height, Bits);
        if (!surface || !WritePNGPixels(surface, image)) return;
        Picture.Made = std::move(surface);
        image.Bgr = {};
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

TPictureDecoder::~TPictureDecoder() { Clear(); }

void TPictureDecoder::StartWorkers() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    // The game's thread takes the pictures meanwhile.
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
    if (const auto kept = FKept.find(key); kept != FKept.end()) {
        FQueued.emplace(key, kept->second);
        FKept.erase(kept);
        return;
    }
    // A member loaded again shares the surface of its first loading.
    if (FQueued.count(key)) return;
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
    TJob job;
    job.Kind = Kind;
    job.State = TJob::Decoded;
    job.Picture.Image = std::move(Image);
    FKept[KeyOf(FileName, StoredName, Kind)] = FJobs.size();
    FJobs.push_back(std::move(job));
}

void TPictureDecoder::MakeSurfaces(int32_t Bits) {
    const std::lock_guard<std::mutex> hold(FLock);
    if (!IsSupportedDepth(Bits)) return;
    FBits = Bits;
    FNextMade = 0;
    if (FWorkers.empty()) StartWorkers();
    FWork.notify_all();
}

bool TPictureDecoder::Take(const TFileFolder& Folder, const std::string& Member,
                           TPictureKind Kind, TDecodedPicture& Picture) {
    const int index = Folder.IndexOf(Member);
    if (index < 0 || Folder.Status(index) == msInMemory) return false;
    const std::string key =
        KeyOf(Folder.FileName(), Folder.Dir()[static_cast<size_t>(index)].Name, Kind);
    std::unique_lock<std::mutex> hold(FLock);
    auto queued = FQueued.find(key);
    if (queued == FQueued.end()) {
        // A kept picture also serves a loader that comes without its queuing.
        const auto kept = FKept.find(key);
        if (kept == FKept.end()) return false;
        queued = FQueued.emplace(key, kept->second);
        FKept.erase(kept);
    }
    const size_t i = queued->second;
    FQueued.erase(queued);
    TJob& job = FJobs[i];
    if (i + 1 > FConsumed) {
        FConsumed = i + 1;
        // Wanted now: whatever comes before it is decoded beyond the window.
        if (FNext <= i) FWork.notify_all();
    }
    FDecoded.wait(hold, [&] { return job.State == TJob::Decoded || job.State == TJob::Failed; });
    const bool decoded = job.State == TJob::Decoded;
    if (decoded) Picture = std::move(job.Picture);
    // A place freed in the window: one more worker can go on.
    if (!job.FileName.empty() && decoded && --FAhead < FWindow) FWork.notify_one();
    job.Picture = {};
    job.State = TJob::Taken;
    return decoded;
}

size_t TPictureDecoder::NextToMake() {
    auto settled = [&](const TJob& job) {
        return job.State == TJob::Taken || job.State == TJob::Failed ||
               job.Kind != TPictureKind::Png || (job.State == TJob::Decoded && job.MakeTried);
    };
    while (FNextMade < FJobs.size() && settled(FJobs[FNextMade])) ++FNextMade;
    for (size_t j = FNextMade; j < FJobs.size(); ++j) {
        const TJob& job = FJobs[j];
        if (job.State == TJob::Decoded && !job.MakeTried && job.Kind == TPictureKind::Png)
            return j;
        if (job.State == TJob::Waiting) break;  // decoded later, with its surface
    }
    return FJobs.size();
}

size_t TPictureDecoder::NextToDecode() {
    // Kept pictures stand among the queued ones, decoded already.
    while (FNext < FJobs.size() && FJobs[FNext].State != TJob::Waiting) ++FNext;
    if (FNext < FJobs.size() && (FAhead < FWindow || FNext < FConsumed)) return FNext;
    return FJobs.size();
}

void TPictureDecoder::Work() {
    std::unique_lock<std::mutex> hold(FLock);
    for (;;) {
        constexpr size_t None = SIZE_MAX;
        size_t make = None;
        FWork.wait(hold, [&] {
            if (FStopping) return true;
            make = FBits != 0 ? NextToMake() : FJobs.size();
            if (make < FJobs.size()) return true;
            make = None;
            return NextToDecode() < FJobs.size();
        });
        if (FStopping) return;
        const int32_t bits = FBits;
        if (make != None) {
            // Decoded before the depth was known: its surface is made now.
            FJobs[make].State = TJob::Running;
            TDecodedPicture picture = std::move(FJobs[make].Picture);
            hold.unlock();
            MakeSurface(picture, bits);
            hold.lock();
            FJobs[make].Picture = std::move(picture);
            FJobs[make].MakeTried = true;
            FJobs[make].State = TJob::Decoded;
            FDecoded.notify_all();
            continue;
        }
        const size_t i = FNext++;
        FJobs[i].State = TJob::Running;
        const std::string fileName = FJobs[i].FileName;
        const int64_t start = FJobs[i].Start;
        const int32_t size = FJobs[i].Size;
        const TPictureKind kind = FJobs[i].Kind;
        hold.unlock();
        TDecodedPicture picture;
        bool decoded = false;
        try {
            const std::vector<uint8_t> bytes = ReadBytes(fileName, start, size);
            if (!bytes.empty()) {
                picture.Image = kind == TPictureKind::Png ? ReadPNG(bytes.data(), bytes.size())
                                                          : ReadJPEG(bytes.data(), bytes.size());
                decoded = true;
                if (kind == TPictureKind::Png && bits != 0) MakeSurface(picture, bits);
            }
        } catch (const std::exception&) {
            // The loader decodes it again and raises the error in its place.
        }
        hold.lock();
        FJobs[i].Picture = std::move(picture);
        FJobs[i].MakeTried = bits != 0;
        FJobs[i].State = decoded ? TJob::Decoded : TJob::Failed;
        if (decoded) ++FAhead;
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
    FNext = FNextMade = FConsumed = FAhead = 0;
    FBits = 0;
    FStopping = false;
}
