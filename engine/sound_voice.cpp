/*
 * Keeps one voice's settings and its playing flag, and passes starts and stops to a device shared
 * by all voices. play() and stop() change the flag first and then call the device, if there is
 * one. isPlaying() joins the flag with the owner's state and the device's answer, so a voice the
 * device reports as finished can be started again without a stop() in between.
 */
#include "engine/sound_voice.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/data_folder.h"
#include "engine/main_thread.h"
#include "engine/sound_attenuation.h"
#include "engine/sound_device.h"

namespace engine {
namespace {

SoundDevice*& device() {
    static SoundDevice* current = nullptr;
    return current;
}

float nonNegative(float value) {
    // NaN is tested first because std::clamp would hand it through; infinity becomes FLT_MAX.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, FLT_MAX);
}

}  // namespace

SoundVoice::~SoundVoice() {
    stop();
}

void SoundVoice::setDevice(SoundDevice* newDevice) {
    device() = newDevice;
}

void SoundVoice::copySettingsFrom(const SoundVoice& other) {
    file_ = other.file_;
    streamed_ = other.streamed_;
    gain_ = other.gain_;
    minDistance_ = other.minDistance_;
    maxDistance_ = other.maxDistance_;
    loop_ = other.loop_;
    occlusion_ = other.occlusion_;
}

void SoundVoice::setFile(const std::string& name, bool streamed) {
    // The device is told to stop while file_ still names the old file.
    stop();
    file_ = DataFolder::resolve(name);
    streamed_ = streamed;
}

void SoundVoice::setGain(float gain) {
    gain_ = std::min(nonNegative(gain), kMaxGain);
}

void SoundVoice::setMinDistance(float distance) {
    minDistance_ = nonNegative(distance);
}

void SoundVoice::setMaxDistance(float distance) {
    maxDistance_ = nonNegative(distance);
}

void SoundVoice::play() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (isPlaying() || isOwnerGone()) {
        return;
    }
    playing_ = true;
    ++starts_;
    if (device() != nullptr) {
        device()->start(*this);
    }
}

void SoundVoice::stop() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!playing_) {
        return;
    }
    playing_ = false;
    if (device() != nullptr) {
        device()->stop(*this);
    }
}

bool SoundVoice::isPlaying() const {
    // Without a device a started voice counts as playing until stop(), looped or not.
    return playing_ && !isOwnerGone() && (device() == nullptr || device()->isPlaying(*this));
}

float SoundVoice::getGainAt(float distance) const {
    return isOwnerGone() ? 0.0f : gain_ * soundAttenuation(distance, minDistance_, maxDistance_);
}

}  // namespace engine
