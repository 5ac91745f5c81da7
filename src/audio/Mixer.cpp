/*
 * Plays effects and one music track through OpenAL on a fixed pool of sources. Load renders
 * recipes into buffers; Play and StartLoop go through Start, which takes a voice from the pool and
 * returns a handle to it. A voice moves from Free to Playing, then either straight back to Free
 * when its sound ends or through Fading when it is stopped or stolen. Update has to run regularly:
 * it moves the clock, steps the fades, frees finished voices and refills the music's queue of
 * buffers.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioDevice.h"

namespace isle::audio {

namespace {

// The game's space is left-handed (+z ahead, +x right); OpenAL's is right-handed.
void ToAl(Vec3 v, ALfloat out[3]) {
    // Negating one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Directions go
    // through it as well, so looking along +z becomes OpenAL's -z.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

constexpr int kSampleRate = 44100;

}  // namespace

Mixer::Mixer(AudioDevice& device, MixerOptions options) : device_(device), options_(options) {
    context_ = alcCreateContext(device.device(), device.contextAttributes().data());
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error_ = "no sound context could be made on the device";
        return;
    }
    ALCint rate = 0;
    alcGetIntegerv(device.device(), ALC_FREQUENCY, 1, &rate);
    // Effects are made at one rate; the library resamples to the device's.
    sampleRate_ = kSampleRate;
    (void)rate;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Clears any earlier error, so the check further down reports what happened from here on.
    alGetError();
    // The spare sources let a stolen sound fade out while its replacement is already playing.
    voices_.resize(static_cast<size_t>(options_.voices + options_.fadingVoices));
    for (Voice& v : voices_) {
        alGenSources(1, &v.source);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, options_.referenceDistance);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, options_.rolloff);
        alSourcef(v.source, AL_MAX_DISTANCE, options_.maxDistance);
    }
    alGenSources(1, &musicSource_);
    // Relative to the listener and without rolloff, the music sounds the same wherever the camera
    // goes.
    alSourcei(musicSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(musicSource_, AL_ROLLOFF_FACTOR, 0);
    alGenBuffers(kMusicBuffers, musicBuffers_.data());
    // Two samples a frame, left and right.
    musicScratch_.resize(kMusicFrames * 2);
    if (alGetError() != AL_NO_ERROR) error_ = "the sound voices could not be made";
    SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

// Sources are deleted before the buffers they use, since OpenAL refuses to delete a buffer still
// attached to a source. The context is made non-current before it is destroyed.
Mixer::~Mixer() {
    if (!context_) return;
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    alSourceStop(musicSource_);
    alSourcei(musicSource_, AL_BUFFER, 0);
    alDeleteSources(1, &musicSource_);
    alDeleteBuffers(kMusicBuffers, musicBuffers_.data());
    for (Loaded& e : effects_) alDeleteBuffers(1, &e.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
}

// Entries with a problem are reported and skipped, and the rest still load. The mixer keeps
// pointers to the recipes and tracks, so the tables behind both spans must outlive it. Indices
// count loaded entries, not table rows: a skipped one shifts those after it.
void Mixer::Load(std::span<const SoundRecipe> effects, std::span<const MusicTrack> tracks, std::vector<std::string>& problems) {
    MakeCurrent();
    for (const SoundRecipe& r : effects) {
        std::string_view problem = RecipeProblem(r);
        if (problem.empty() && FindEffect(r.name) >= 0) problem = "the name is used twice";
        if (!problem.empty()) {
            problems.push_back("sound '" + std::string(r.name) + "' left out: " + std::string(problem));
            continue;
        }
        std::vector<int16_t> samples = RenderRecipe(r, sampleRate_);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // Mono, because OpenAL does not place stereo buffers in space.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate_);
        // The length in seconds at normal pitch: 22050 samples at 44100 a second are 0.5. Loudness
        // uses it to judge how much of a sound is left.
        effects_.push_back({&r, buffer, static_cast<float>(samples.size()) / static_cast<float>(sampleRate_)});
    }
    for (const MusicTrack& t : tracks) {
        std::string_view problem = TrackProblem(t);
        if (problem.empty() && FindTrack(t.name) >= 0) problem = "the name is used twice";
        if (!problem.empty()) {
            problems.push_back("music '" + std::string(t.name) + "' left out: " + std::string(problem));
            continue;
        }
        tracks_.push_back(&t);
    }
    if (alGetError() != AL_NO_ERROR) problems.push_back("the sound buffers could not all be made");
}

int Mixer::FindEffect(std::string_view name) const {
    for (size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].recipe->name == name) return static_cast<int>(i);
    return -1;
}

int Mixer::FindTrack(std::string_view name) const {
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]->name == name) return static_cast<int>(i);
    return -1;
}

void Mixer::MakeCurrent() const {
    // More than one mixer may live at once (tests do that); the library talks to one context at a time.
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Gives a random pitch factor within the given semitones up or down. The shifts step a xorshift
// generator, u is its value mapped to -1..1, and twelve semitones double the pitch: with semitones
// 2 and u 0.5 the factor is 2^(1/12), about 1.06.
float Mixer::Jitter(float semitones) {
    if (semitones <= 0 || !options_.pitchJitter) return 1;
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    float u = static_cast<float>(random_) / 4294967295.f * 2.f - 1.f;
    return std::exp2(u * semitones / 12.f);
}

uint32_t Mixer::Play(int effect, float gain, float pitch, Vec3 position) { return Start(effect, gain, pitch, position, false); }

uint32_t Mixer::StartLoop(int effect, float gain, float pitch, Vec3 position) { return Start(effect, gain, pitch, position, true); }

// Finds fading voices as well as playing ones, so callers that want a playing voice test the state
// themselves. Handle 0 stands for no voice; free voices carry it too.
Mixer::Voice* Mixer::FindVoice(uint32_t handle) {
    if (handle == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.handle == handle && v.state != State::Free) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::FindVoice(uint32_t handle) const { return const_cast<Mixer*>(this)->FindVoice(handle); }

bool Mixer::IsPlaying(uint32_t handle) const {
    const Voice* v = FindVoice(handle);
    return v && v->state == State::Playing;
}

int Mixer::busyVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Playing; }));
}

int Mixer::fadingVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Fading; }));
}

// Estimates how loud a voice is now, to choose which one to steal. The effects gain is left out
// because it scales all of them alike.
float Mixer::Loudness(const Voice& v) const {
    const Loaded& e = effects_[static_cast<size_t>(v.effect)];
    float level = v.gain * e.recipe->volume;
    if (e.recipe->spatial) {
        float d = std::clamp(glm::length(v.position - listener_), options_.referenceDistance, options_.maxDistance);
        // The same curve as the distance model set in the constructor. With reference distance 2,
        // rolloff 1 and a distance of 6 the factor is 2 / (2 + 4), a third.
        level *= options_.referenceDistance / (options_.referenceDistance + options_.rolloff * (d - options_.referenceDistance));
    }
    if (!v.loop) {
        // A sound nearly over has little left to lose.
        float left = 1.f - static_cast<float>(clock_ - v.startedAt) * v.pitch / std::max(0.001f, e.seconds);
        // A one-second sound at pitch 2 is half over after 0.25 s, so its level counts half.
        level *= std::clamp(left, 0.f, 1.f);
    }
    return level;
}

void Mixer::RefreshFinished() {
    for (Voice& v : voices_) {
        if (v.state == State::Free) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) Release(v);
    }
}

void Mixer::Release(Voice& v) {
    // Stopped first: OpenAL does not let the buffer of a playing source be changed.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.state = State::Free;
    v.handle = 0;
}

// Returns a voice ready for Start to fill, or null. The limit counts playing voices; fading ones
// take up the spares. Sounds that ended since the last update still count as playing, so they are
// cleared before anything is stolen.
Mixer::Voice* Mixer::TakeVoice() {
    if (busyVoices() >= options_.voices) RefreshFinished();
    if (busyVoices() >= options_.voices) {
        // Steal: the quietest that is not a loop, the oldest of equals.
        Voice* victim = nullptr;
        float quietest = 0;
        for (Voice& v : voices_) {
            if (v.state != State::Playing || v.loop) continue;
            float level = Loudness(v);
            if (!victim || level < quietest || (level == quietest && v.startedAt < victim->startedAt)) {
                victim = &v;
                quietest = level;
            }
        }
        if (!victim) return nullptr;  // every voice is a loop: the new sound waits its turn
        // The victim keeps its source and fades in Update; the new sound gets another voice. With
        // no spares at all, the victim itself is cut below.
        victim->state = State::Fading;
        ++steals_;
    }
    for (Voice& v : voices_)
        if (v.state == State::Free) return &v;
    // Every spare is still fading: the one nearest silence ends now.
    Voice* lowest = nullptr;
    for (Voice& v : voices_)
        if (v.state == State::Fading && (!lowest || v.fade < lowest->fade)) lowest = &v;
    if (!lowest) return nullptr;
    Release(*lowest);
    return lowest;
}

// Sends a voice's gain, pitch and position to its source, and is needed after each change to them.
// A sound that is not spatial sits at zero relative to the listener. The master volume is not
// here, as it is set on the listener.
void Mixer::Apply(Voice& v) {
    const Loaded& e = effects_[static_cast<size_t>(v.effect)];
    alSourcef(v.source, AL_GAIN, std::max(0.f, v.gain * effectsGain_ * v.fade));
    alSourcef(v.source, AL_PITCH, std::clamp(v.pitch, 0.1f, 4.f));
    ALfloat p[3] = {0, 0, 0};
    if (e.recipe->spatial) ToAl(v.position, p);
    alSourcefv(v.source, AL_POSITION, p);
}

uint32_t Mixer::Start(int effect, float gain, float pitch, Vec3 position, bool loop) {
    // 0 tells the caller that nothing was started.
    if (!context_ || effect < 0 || static_cast<size_t>(effect) >= effects_.size() || gain <= 0) return 0;
    MakeCurrent();
    // Five tubes knocked off one stack at once: together their copies would crack far louder than
    // the sound itself, so they are one voice at the loudest copy's gain.
    if (!loop)
        for (Voice& o : voices_)
            if (o.state == State::Playing && !o.loop && o.effect == effect && o.startedAt == clock_ &&
                glm::length(o.position - position) < options_.sameSoundDistance) {
                // The merged sound keeps the first copy's pitch and position. Both callers get the
                // same handle, so stopping one stops both. The clock moves in Update, so copies
                // merge when no update falls between them.
                if (gain > o.gain) {
                    o.gain = gain;
                    Apply(o);
                }
                return o.handle;
            }
    Voice* v = TakeVoice();
    if (!v) return 0;
    const Loaded& e = effects_[static_cast<size_t>(effect)];
    v->handle = nextHandle_++;
    // Skips 0 on wrapping round, as it means no voice.
    if (nextHandle_ == 0) nextHandle_ = 1;
    v->state = State::Playing;
    v->loop = loop;
    v->effect = effect;
    v->gain = gain;
    v->pitch = pitch * Jitter(e.recipe->pitchJitter);
    v->position = position;
    v->startedAt = clock_;
    v->fade = 1;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(e.buffer));
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(v->source, AL_SOURCE_RELATIVE, e.recipe->spatial ? AL_FALSE : AL_TRUE);
    Apply(*v);
    alSourcePlay(v->source);
    return v->handle;
}

void Mixer::SetVoice(uint32_t handle, float gain, float pitch, Vec3 position) {
    MakeCurrent();
    Voice* v = FindVoice(handle);
    // A fading voice is left alone, so a late change cannot disturb its way to silence.
    if (!v || v->state != State::Playing) return;
    v->gain = gain;
    v->pitch = pitch;
    v->position = position;
    Apply(*v);
}

void Mixer::StopVoice(uint32_t handle) {
    MakeCurrent();
    // Marks the voice; the fade itself runs in Update. Unknown and finished handles are ignored.
    if (Voice* v = FindVoice(handle); v && v->state == State::Playing) v->state = State::Fading;
}

void Mixer::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    MakeCurrent();
    listener_ = position;
    ALfloat p[3];
    ToAl(position, p);
    // Forward in the first three values, up in the last three, as OpenAL expects.
    ALfloat o[6];
    ToAl(forward, o);
    ToAl(up, o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

void Mixer::SetGains(float master, float effects, float music) {
    MakeCurrent();
    // On the listener the master volume scales music and effects together.
    alListenerf(AL_GAIN, std::max(0.f, master));
    // GameAudio calls this every frame, so the voices are touched when the value really changes.
    if (effects != effectsGain_) {
        effectsGain_ = effects;
        for (Voice& v : voices_)
            if (v.state != State::Free) Apply(v);
    }
    musicGain_ = music;
    alSourcef(musicSource_, AL_GAIN, std::max(0.f, musicGain_ * musicFade_));
}

void Mixer::Update(float dt) {
    MakeCurrent();
    clock_ += dt;
    // The share of a fade done in this update: 0.01 s of a 0.04 s fade is 0.25, so the voice is
    // silent after four updates and freed on the fifth. A fade time of 0 gives 1, silence in one
    // update.
    const float step = options_.stealFade > 0 ? dt / options_.stealFade : 1.f;
    for (Voice& v : voices_) {
        if (v.state == State::Free) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            Release(v);
            continue;
        }
        if (v.state == State::Fading) {
            // Silent for a whole update before it stops: stopping at any level would click.
            if (v.fade <= 0) {
                Release(v);
                continue;
            }
            v.fade = std::max(0.f, v.fade - step);
            Apply(v);
        }
    }
    UpdateMusic(dt);
}

// Notes the wish; UpdateMusic makes the change. -1 means silence, and an index past the end
// becomes -1.
void Mixer::PlayMusic(int track) {
    if (track >= static_cast<int>(tracks_.size())) track = -1;
    musicWanted_ = track;
}

// Renders the music's next stretch into a buffer and queues it. The buffer must not be in the
// queue already, because OpenAL will not refill one in use.
void Mixer::QueueMusic(ALuint buffer) {
    music_.Render(musicScratch_.data(), kMusicFrames);
    alBufferData(buffer, AL_FORMAT_STEREO16, musicScratch_.data(), static_cast<ALsizei>(musicScratch_.size() * sizeof(int16_t)), sampleRate_);
    alSourceQueueBuffers(musicSource_, 1, &buffer);
}

void Mixer::StartMusicNow(int track) {
    alSourceStop(musicSource_);
    // Stopping and then detaching empties the queue, so all the music buffers are free to be
    // filled again below.
    alSourcei(musicSource_, AL_BUFFER, 0);
    musicPlaying_ = track;
    if (track < 0) {
        music_.Stop();
        return;
    }
    music_.Start(tracks_[static_cast<size_t>(track)], sampleRate_);
    // Filled in full before playback starts, which gives later updates time to refill.
    for (ALuint b : musicBuffers_) QueueMusic(b);
    // Starts silent; UpdateMusic raises the level.
    musicFade_ = 0;
    alSourcef(musicSource_, AL_GAIN, 0);
    alSourcePlay(musicSource_);
}

void Mixer::UpdateMusic(float dt) {
    const float rate = options_.musicFade > 0 ? dt / options_.musicFade : 1.f;
    if (musicWanted_ != musicPlaying_) {
        // The old track fades out, then the new one starts from its first step.
        musicFade_ -= rate;
        // From silence there is nothing to fade, so the new track starts at once. If the playing
        // track is wanted again before its fade ends, it rises from its current level without
        // starting over.
        if (musicPlaying_ < 0 || musicFade_ <= 0) {
            musicFade_ = 0;
            StartMusicNow(musicWanted_);
        }
    } else if (musicPlaying_ >= 0 && musicFade_ < 1) {
        // Fades in four times as fast as out: with a fade time of 2 s, the rise takes 0.5 s.
        musicFade_ = std::min(1.f, musicFade_ + rate * 4.f);
    }
    alSourcef(musicSource_, AL_GAIN, std::max(0.f, musicGain_ * musicFade_));
    if (musicPlaying_ < 0) return;
    ALint processed = 0;
    alGetSourcei(musicSource_, AL_BUFFERS_PROCESSED, &processed);
    // Played buffers come off the queue, are filled with the next stretch and go to its end. This
    // comes before the restart below, which needs fresh buffers to play.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(musicSource_, 1, &buffer);
        QueueMusic(buffer);
    }
    ALint state = AL_PLAYING;
    alGetSourcei(musicSource_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        // A long stall emptied the queue: carry on where the music was.
        ++musicUnderruns_;
        alSourcePlay(musicSource_);
    }
}

}  // namespace isle::audio
