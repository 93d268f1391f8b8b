#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct openmpt_module;

// One tracker module, with the file's bytes kept so that it can be rebuilt: a true
// restart (notes and effect memory reset) is a fresh module, not a jump to order 0. A module
// that is not played can sleep: only its bytes are kept, a fraction of what libopenmpt holds
// for a loaded module.
class TMusicModule {
    struct TDestroy {
        void operator()(openmpt_module* m) const;
    };
    // Only Create and Rebuilt make one; the type keeps the constructor out of reach.
    struct TBuilt {
        std::shared_ptr<const std::vector<uint8_t>> Bytes;
        std::unique_ptr<openmpt_module, TDestroy> Module;
        uint32_t Flags;
    };

public:
    // Flags as the loader takes them: ramping (1) and looping (4). The bytes are copied.
    // nullptr when libopenmpt does not take them as a module.
    static std::unique_ptr<TMusicModule> Create(std::span<const uint8_t> file, uint32_t flags);
    // The same over bytes already copied, which it keeps.
    static std::unique_ptr<TMusicModule> CreateShared(
        std::shared_ptr<const std::vector<uint8_t>> file, uint32_t flags);

    // A fresh module from the same bytes, with the given flags.
    std::unique_ptr<TMusicModule> Rebuilt(uint32_t flags) const;
    // Lets libopenmpt's module go; it renders nothing until it is rebuilt.
    void Sleep();
    bool Asleep() const { return !Module; }

    explicit TMusicModule(TBuilt built);
    ~TMusicModule();
    TMusicModule(const TMusicModule&) = delete;
    TMusicModule& operator=(const TMusicModule&) = delete;

    // Renders up to `frames` interleaved stereo frames, full scale at 1, and adds them times
    // `gain` to `sum`; fewer when a module that does not loop reaches its end.
    int AddTo(float* sum, int frames, int rate, float gain);
    // Order in the low word, row in the high word.
    void SetPosition(uint32_t pos);
    uint32_t Flags() const { return Flags_; }
    void SetFlags(uint32_t flags);

private:
    static std::unique_ptr<TMusicModule> Build(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                               uint32_t flags);

    // Renders the next block ahead; false when the module has nothing more to give.
    bool RenderAhead(int rate);

    std::shared_ptr<const std::vector<uint8_t>> Bytes;
    std::unique_ptr<openmpt_module, TDestroy> Module;
    uint32_t Flags_;
    // What libopenmpt rendered and was not yet taken, from AheadAt on.
    std::vector<float> Ahead;
    size_t AheadAt = 0;
    bool Ended = false;
};
