/*
 * Keeps the pause flag for all sound, passes it to the device if one is open, and owns the event
 * for the rendered mix.
 */
#include "engine/audio/audio.h"

#include "engine/audio/sound_device.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

void Audio::Describe(Class<Audio>& c) {
    c.Summary("The sound output as a whole.")
        .StaticProperty("paused", &IsPaused, &SetPaused,
                        "holds every sound where it is, those that start meanwhile too; they "
                        "count as playing");
}

void Audio::SetPaused(bool paused) {
    paused_ = paused;
    if (SoundDevice* device = SoundDevice::IfOpen()) device->SetPaused(paused);
}

Event<std::span<const float>>& Audio::OnRendered() {
    // Never deleted, so it stays valid while other static objects are destroyed.
    static auto* const event = new Event<std::span<const float>>;
    return *event;
}

}  // namespace tarvo::engine
