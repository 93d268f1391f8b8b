#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/image_rows.h"

class TFileFolder;

enum class TPictureKind : uint8_t { Png, Jpeg };

// Pictures decoded ahead on every core while the game loads. Only pure data crosses threads:
// a worker reads a member's bytes from the archive's file on its own and decodes them, and
// the loaders take the decoded rows on the game's thread, in their own order. A picture that
// was not queued, or whose reading or decoding failed, is not offered: the loader then reads
// and decodes it itself, so every error is raised where, and in the order, it always was.
class TPictureDecoder {
public:
    TPictureDecoder() = default;
    ~TPictureDecoder();
    TPictureDecoder(const TPictureDecoder&) = delete;
    TPictureDecoder& operator=(const TPictureDecoder&) = delete;

    // Queues the member as Folder holds it now; members added in memory or missing are left
    // to the loader. Queue in the order the loaders will ask.
    void Queue(const TFileFolder& Folder, const std::string& Member, TPictureKind Kind);
    // A picture already decoded (the conversion's joined pictures), as the member StoredName
    // of the archive file FileName will hold it.
    void Keep(const std::string& FileName, const std::string& StoredName, TPictureKind Kind,
              TImageRows Image);
    // The decoded member as Folder holds it now, waiting for it when it is being decoded;
    // false when there is none.
    bool Take(const TFileFolder& Folder, const std::string& Member, TPictureKind Kind,
              TImageRows& Image);
    // Forgets everything not taken and ends the workers.
    void Clear();

private:
    struct TJob {
        std::string FileName;
        int64_t Start = 0;
        int32_t Size = 0;
        TPictureKind Kind = TPictureKind::Png;
        enum : uint8_t { Waiting, Running, Decoded, Failed, Taken } State = Waiting;
        TImageRows Image;
    };
    void Work();
    void StartWorkers();

    std::mutex FLock;
    std::condition_variable FWork;     // a job can be picked up, or the workers stop
    std::condition_variable FDecoded;  // a job was decoded, or failed
    std::vector<TJob> FJobs;
    std::multimap<std::string, size_t> FQueued;  // by key, oldest first
    std::map<std::string, TImageRows> FKept;
    std::map<std::string, bool> FKeptQueued;  // a kept picture stands for its first queuing
    size_t FNext = 0;      // the next job a worker picks up
    size_t FConsumed = 0;  // past the last job taken: workers stay a window ahead of it
    size_t FWindow = 0;
    bool FStopping = false;
    std::vector<std::jthread> FWorkers;
};
