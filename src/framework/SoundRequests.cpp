/*
 * Keeps what the game wants to hear: recent one-shot requests, the current music track and the
 * running loops. Names pass through Intern, whose table owns the text that the stored views point
 * into. LoopingSound ties one loop to a component: OnEnable starts it, LateUpdate refreshes its
 * position, volume and pitch, and OnDisable stops it by its serial.
 */
#include "framework/SoundRequests.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace isle {

SoundSettings SoundSettings::Read(const SettingsStore& store) {
    SoundSettings s;
    auto volume = [&](const char* key, float fallback) { return std::clamp(store.GetFloat(key, fallback), 0.f, 1.f); };
    s.on = store.GetInt(SoundOn_PPK, 1) != 0;
    s.master = volume(MasterVolume_PPK, s.master);
    s.effects = volume(EffectsVolume_PPK, s.effects);
    s.music = volume(MusicVolume_PPK, s.music);
    return s;
}

// The number is the name's position in names_; entries are never removed, so numbers stay valid.
int SoundRequests::Intern(std::string_view name) {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    names_.emplace_back(name);
    return static_cast<int>(names_.size() - 1);
}

std::string_view SoundRequests::Name(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= names_.size()) return {};
    return names_[static_cast<size_t>(id)];
}

void SoundRequests::Play(std::string_view clip, float volume, Vec3 position, float pitch) {
    const int id = Intern(clip);
    // The view comes from names_ rather than from clip, because the caller's text may be gone
    // while the request is still kept.
    Request r{id, Name(id), volume, pitch, position};
    if (sink) sink(r);
    if (capacity == 0) return;
    if (played_.capacity() < capacity) played_.reserve(capacity);
    if (played_.size() >= capacity) played_.erase(played_.begin());
    played_.push_back(r);
}

int SoundRequests::Count(std::string_view clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(), [&](auto& r) { return r.clip == clip; }));
}

void SoundRequests::PlayMusic(std::string_view track) {
    std::string_view next = track.empty() ? std::string_view{} : Name(Intern(track));
    // Asking for the track already playing changes nothing and does not raise musicChanges_.
    if (next == music_) return;
    music_ = next;
    ++musicChanges_;
}

uint32_t SoundRequests::StartLoop(std::string_view clip, float volume, float pitch, Vec3 position) {
    const int id = Intern(clip);
    Loop l{nextSerial_++, id, Name(id), volume, pitch, position};
    loops_.push_back(l);
    return l.serial;
}

void SoundRequests::UpdateLoop(uint32_t serial, float volume, float pitch, Vec3 position) {
    for (Loop& l : loops_)
        if (l.serial == serial) {
            l.volume = volume;
            l.pitch = pitch;
            l.position = position;
        }
}

void SoundRequests::StopLoop(uint32_t serial) {
    std::erase_if(loops_, [&](const Loop& l) { return l.serial == serial; });
}

float LoopingSound::currentPitch() const {
    if (!PitchFromSpeed) return Pitch;
    // The cap applies before Pitch: with the defaults, speed 10 gives 1.3, and speed 40 would give
    // 2.8 but is held at 2.2.
    return std::min(MaxPitch, PitchAtRest + PitchPerSpeed * speed_) * Pitch;
}

void LoopingSound::OnEnable() {
    // Without a clip serial_ stays 0, which the other hooks read as no loop.
    if (Clip.empty()) return;
    haveLast_ = false;
    speed_ = 0;
    serial_ = World::Require().GetSystem<SoundRequests>().StartLoop(Clip, Volume, currentPitch(), transform()->Position());
}

void LoopingSound::OnDisable() {
    if (serial_ == 0) return;
    if (World* w = World::Current()) w->GetSystem<SoundRequests>().StopLoop(serial_);
    serial_ = 0;
}

void LoopingSound::LateUpdate() {
    if (serial_ == 0) return;
    Vec3 p = transform()->Position();
    float dt = Time::DeltaTime();
    // There is no earlier position on the first frame after enabling, so a move made while
    // disabled does not read as a burst of speed.
    if (haveLast_ && dt > 0) {
        // Smoothed over a few frames, so one jolt does not make the engine yelp.
        float now = glm::length(p - last_) / dt;
        // The cap at 1 keeps a frame longer than 1/8 second from overshooting the measured speed.
        speed_ += (now - speed_) * std::min(1.f, dt * 8.f);
    }
    last_ = p;
    haveLast_ = true;
    World::Require().GetSystem<SoundRequests>().UpdateLoop(serial_, Volume, currentPitch(), p);
}

}  // namespace isle
