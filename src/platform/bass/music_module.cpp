#include "platform/bass/music_module.h"

#include <libopenmpt/libopenmpt.h>

namespace {
constexpr uint32_t RampFlag = 1;
constexpr uint32_t LoopFlag = 4;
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

void TMusicModule::Sleep() { Module.reset(); }

int TMusicModule::Render(int16_t* out, int frames, int rate) {
    if (!Module) return 0;
    int done = 0;
    while (done < frames) {
        const size_t got = openmpt_module_read_interleaved_stereo(
            Module.get(), rate, size_t(frames - done), out + 2 * done);
        if (got == 0) break;
        done += int(got);
    }
    return done;
}

void TMusicModule::SetFlags(uint32_t flags) {
    Flags_ = flags;
    if (!Module) return;
    openmpt_module_set_repeat_count(Module.get(), (flags & LoopFlag) ? -1 : 0);
    openmpt_module_set_render_param(Module.get(), OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & RampFlag) ? -1 : 0);
}

void TMusicModule::SetPosition(uint32_t pos) {
    if (!Module) return;
    openmpt_module_set_position_order_row(Module.get(), int32_t(pos & 0xffff), int32_t(pos >> 16));
}
