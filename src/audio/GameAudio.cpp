/*
 * Connects a world's sound requests to the mixer. Attach builds the mixer on a device, loads the
 * sound tables and sets the sink through which one-shot effects arrive at once in OnRequest. Music
 * and loops are instead compared with the world's current wishes in OnEndOfFrame, which also
 * passes on settings and listener before it advances the mixer. HandOverTo moves device and mixer
 * to another world's audio, after which the empty mixer_ turns this one's work into early returns.
 */
#include "audio/GameAudio.h"

#include <algorithm>

#include "audio/SoundTable.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/Settings.h"
#include "engine/Transform.h"

namespace isle::audio {

GameAudio::~GameAudio() {
    // The sink holds a pointer to this object, so it must not outlive it.
    if (auto* requests = world().FindSystem<SoundRequests>()) requests->sink = nullptr;
    mixer_.reset();
}

bool GameAudio::OpenDefaultDevice() {
    std::string error;
    auto device = AudioDevice::OpenDefault(error);
    if (!device) {
        Debug::LogWarning("Sound is off: " + error);
        return false;
    }
    return Attach(std::move(device));
}

bool GameAudio::Attach(std::unique_ptr<AudioDevice> device) {
    // The old mixer goes before the old device is replaced, because its context lives on that
    // device.
    mixer_.reset();
    device_ = std::move(device);
    if (!device_) return false;
    mixer_ = std::make_unique<Mixer>(*device_);
    if (!mixer_->ok()) {
        Debug::LogWarning("Sound is off: " + mixer_->error());
        mixer_.reset();
        device_.reset();
        return false;
    }
    std::vector<std::string> problems;
    mixer_->Load(EffectTable(), MusicTable(), problems);
    for (const std::string& p : problems) Debug::LogWarning(p);
    // Cached effects are indices into one mixer's table, so a new mixer starts with every entry at
    // -2, not looked up.
    effectOfName_.assign(64, -2);
    loops_.reserve(16);
    stillThere_.reserve(16);
    ApplySettings();
    auto& requests = world().GetSystem<SoundRequests>();
    requests.sink = [this](const SoundRequests::Request& r) { OnRequest(r); };
    musicChanges_ = -1;
    return true;
}

void GameAudio::HandOverTo(GameAudio& next) {
    if (!mixer_ || &next == this) return;
    // Voice handles belong to the mixer, so the loops are stopped while it is still here.
    for (const LoopVoice& l : loops_) mixer_->StopVoice(l.voice);
    loops_.clear();
    if (auto* requests = world().FindSystem<SoundRequests>()) requests->sink = nullptr;
    // Mixer before device: a mixer that next already had is destroyed while its own device is
    // still open.
    next.mixer_ = std::move(mixer_);
    next.device_ = std::move(device_);
    next.effectOfName_.assign(64, -2);
    next.loops_.clear();
    next.loops_.reserve(16);
    next.stillThere_.reserve(16);
    next.ApplySettings();
    auto& requests = next.world().GetSystem<SoundRequests>();
    requests.sink = [n = &next](const SoundRequests::Request& r) { n->OnRequest(r); };
    // The next scene's music (or its silence) takes over at its first frame's end.
    next.musicChanges_ = -1;
}

int GameAudio::EffectFor(int id, std::string_view name) {
    if (id < 0) return -1;
    // Grows with some room to spare: id 70 in a table of 64 makes it 86 long, the new entries at
    // -2.
    if (static_cast<size_t>(id) >= effectOfName_.size()) effectOfName_.resize(static_cast<size_t>(id) + 16, -2);
    int& effect = effectOfName_[static_cast<size_t>(id)];
    if (effect == -2) {
        effect = mixer_->FindEffect(name);
        // Said once a name: a typo in a scene is found without flooding the console.
        if (effect < 0) Debug::LogWarning("No sound named '" + std::string(name) + "' in the sound table");
    }
    return effect;
}

void GameAudio::OnRequest(const SoundRequests::Request& r) {
    // With sound off a request is dropped, not kept for later.
    if (!mixer_ || !settings_.on) return;
    int effect = EffectFor(r.id, r.clip);
    if (effect >= 0) mixer_->Play(effect, r.volume, r.pitch, r.position);
}

void GameAudio::ApplySettings() {
    settings_ = SoundSettings::Read(SettingsStore::Current());
    // Off is a master gain of 0, so music and running loops go on unheard and come back in place.
    mixer_->SetGains(settings_.on ? settings_.master : 0.f, settings_.effects, settings_.music);
}

void GameAudio::OnEndOfFrame() {
    if (!mixer_) return;
    ApplySettings();
    if (Camera* cam = Camera::main()) {
        Transform* t = cam->transform();
        mixer_->SetListener(t->Position(), t->Forward(), t->Up());
    }
    auto& requests = world().GetSystem<SoundRequests>();
    if (requests.musicChanges() != musicChanges_) {
        musicChanges_ = requests.musicChanges();
        // Both an empty name and an unknown one end as -1, which fades to silence.
        int track = requests.Music().empty() ? -1 : mixer_->FindTrack(requests.Music());
        if (track < 0 && !requests.Music().empty())
            Debug::LogWarning("No music named '" + std::string(requests.Music()) + "' in the sound table");
        mixer_->PlayMusic(track);
    }
    // Loops follow their objects; one whose object stopped playing it fades out.
    stillThere_.clear();
    for (const SoundRequests::Loop& l : requests.Loops()) {
        auto it = std::find_if(loops_.begin(), loops_.end(), [&](const LoopVoice& v) { return v.serial == l.serial; });
        uint32_t voice = 0;
        // A loop whose voice is gone or fading gets a new one below.
        if (it != loops_.end() && mixer_->IsPlaying(it->voice)) {
            voice = it->voice;
            mixer_->SetVoice(voice, l.volume, l.pitch, l.position);
        } else if (settings_.on) {
            int effect = EffectFor(l.id, l.clip);
            if (effect >= 0) voice = mixer_->StartLoop(effect, l.volume, l.pitch, l.position);
        }
        // 0 means no voice was started, for instance at volume 0 or with every voice taken by
        // loops. Such a loop is not recorded, so the next frame tries again.
        if (voice) stillThere_.push_back({l.serial, voice});
    }
    for (const LoopVoice& old : loops_) {
        // Compared by voice, not serial, so a voice that was replaced is stopped too.
        bool kept = std::any_of(stillThere_.begin(), stillThere_.end(), [&](const LoopVoice& v) { return v.voice == old.voice; });
        if (!kept) mixer_->StopVoice(old.voice);
    }
    // Swapping keeps both vectors' storage for the next frame.
    std::swap(loops_, stillThere_);
    mixer_->Update(world().time().unscaledDeltaTime);
}

}  // namespace isle::audio
