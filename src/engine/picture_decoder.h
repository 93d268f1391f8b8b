#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/image/image_rows.h"

class TFileFolder;

enum class TPictureKind : uint8_t { Png, Jpeg };

// A picture as a loader takes it: the decoded rows and, for a PNG decoded once the display's
// depth was known, the surface already made from them (its colour rows are then let go).
struct TDecodedPicture {
    TImageRows Image;
    LPDIRECTDRAWSURFACE7 Made;
};

// Pictures decoded ahead on every core while the game loads. Only pure data crosses threads:
// a worker reads a member's bytes from the archive's file on its own, decodes them and makes
// a new surface of them, and the loaders take the results on the game's thread, in their own
// order. A picture that was not queued, or whose reading or decoding failed, is not offered:
// the loader then reads and decodes it itself, so every error is raised where, and in the
// order, it always was.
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
    // of the archive file FileName will hold it. It stands for the member's first queuing.
    void Keep(const std::string& FileName, const std::string& StoredName, TPictureKind Kind,
              TImageRows Image);
    // From now on PNG pictures are also made into surfaces of that depth.
    void MakeSurfaces(int32_t Bits);
    int32_t MadeBits() const { return FBits; }
    // The decoded member as Folder holds it now, waiting for it when it is being decoded;
    // false when there is none.
    bool Take(const TFileFolder& Folder, const std::string& Member, TPictureKind Kind,
              TDecodedPicture& Picture);
    // Forgets everything not taken and ends the workers.
    void Clear();

private:
    struct TJob {
        std::string FileName;  // empty for a kept picture
        int64_t Start = 0;
        int32_t Size = 0;
        TPictureKind Kind = TPictureKind::Png;
        enum : uint8_t { Waiting, Running, Decoded, Failed, Taken } State = Waiting;
        bool MakeTried = false;
        TDecodedPicture Picture;
    };
    void Work();
    void StartWorkers();
    // A decoded PNG without its surface yet; FJobs.size() when there is none.
    size_t NextToMake();
    // The next job to decode from its file; FJobs.size() when there is none.
    size_t NextToDecode();

    std::mutex FLock;
    std::condition_variable FWork;     // a job can be picked up, or the workers stop
    std::condition_variable FDecoded;  // a job was decoded, or failed
    std::vector<TJob> FJobs;
    std::multimap<std::string, size_t> FQueued;  // by key, oldest first
    std::map<std::string, size_t> FKept;         // kept pictures not queued yet
    size_t FNext = 0;      // the next job to decode
    size_t FNextMade = 0;  // no job before it still waits for its surface
    size_t FConsumed = 0;  // past the last job taken: anything before it is decoded at once
    size_t FAhead = 0;     // decoded from the file and not taken yet
    size_t FWindow = 0;    // how many of those there may be
    int32_t FBits = 0;
    bool FStopping = false;
    std::vector<std::jthread> FWorkers;
};
