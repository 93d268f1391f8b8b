#include "platform/bass/music_module.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

namespace {
constexpr uint32_t RampFlag = 1;
constexpr uint32_t LoopFlag = 4;
// The module is rendered a second and a half at a time (256 KB of floats): each call into
// libopenmpt starts with cold caches, which at a third of a second still cost 15% of the
// audio thread. What is rendered ahead is only the song going on; volume, stop and a new
// position still take hold at the next buffer.
constexpr size_t AheadFrames = 32768;
}  // namespace

void TMusicModule::TDestroy::operator()(openmpt_module* m) const { openmpt_module_destroy(m); }

TMusicModule::TMusicModule(TBuilt built)
    : Bytes(std::move(built.Bytes)), Module(std::move(built.Module)), Flags_(built.Flags) {}

TMusicModule::~TMusicModule() = default;

std::unique_ptr<TMusicModule> TMusicModule::Create(std::span<const uint8_t> file, uint32_t flags) {
    if (file.empty()) return nullptr;
    return Build(std::make_shared<const std::vector<uint8_t>>(file.begin(), file.end()), flags);
}

std::unique_ptr<TMusicModule> TMusicModule::CreateShared(
    std::shared_ptr<const std::vector<uint8_t>> file, uint32_t flags) {
    if (!file || file->empty()) return nullptr;
    return Build(std::move(file), flags);
}

std::unique_ptr<TMusicModule> TMusicModule::Rebuilt(uint32_t flags) const {
    // The bytes are shared, not copied; they are const, so the old and the new module can both
    // hold them.
    return Build(Bytes, flags);
}

std::unique_ptr<TMusicModule> TMusicModule::Build(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                  uint32_t flags) {
    // A bad file must stay quiet: the game treats it as a silent entry.
    std::unique_ptr<openmpt_module, TDestroy> module(openmpt_module_create_from_memory2(
        bytes->data(), bytes->size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr));
    if (!module) return nullptr;
    auto music = std::make_unique<TMusicModule>(TBuilt{std::move(bytes), std::move(module), flags});
    music->SetFlags(flags);
    return music;
}

void TMusicModule::Sleep() {
    Module.reset();
    Ahead = {};
    AheadAt = 0;
    Ended = false;
}

int TMusicModule::AddTo(float* sum, int frames, int rate, float gain) {
    if (!Module) return 0;
    int done = 0;
    while (done < frames) {
        if (AheadAt == Ahead.size() && !RenderAhead(rate)) break;
        const size_t take = std::min((Ahead.size() - AheadAt) / 2, size_t(frames - done));
        const float* from = Ahead.data() + AheadAt;
        float* to = sum + 2 * size_t(done);
        for (size_t i = 0; i < 2 * take; ++i) to[i] += from[i] * gain;
        AheadAt += 2 * take;
        done += int(take);
    }
    return done;
}

bool TMusicModule::RenderAhead(int rate) {
    if (Ended) return false;
    Ahead.resize(2 * AheadFrames);
    size_t got = 0;
    while (got < AheadFrames) {
        const size_t more = openmpt_module_read_interleaved_float_stereo(
            Module.get(), rate, AheadFrames - got, Ahead.data() + 2 * got);
        if (more == 0) break;
        got += more;
    }
    Ended = got < AheadFrames;
    Ahead.resize(2 * got);
    AheadAt = 0;
    return got > 0;
}

void TMusicModule::SetFlags(uint32_t flags) {
    Flags_ = flags;
    Ended = false;  // a song that ran out may loop now
    if (!Module) return;
    openmpt_module_set_repeat_count(Module.get(), (flags & LoopFlag) ? -1 : 0);
    openmpt_module_set_render_param(Module.get(), OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & RampFlag) ? -1 : 0);
}

void TMusicModule::SetPosition(uint32_t pos) {
    if (!Module) return;
    openmpt_module_set_position_order_row(Module.get(), int32_t(pos & 0xffff), int32_t(pos >> 16));
    // The song goes on from there, not from what was rendered ahead.
    Ahead.clear();
    AheadAt = 0;
    Ended = false;
}
