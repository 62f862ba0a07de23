#include "host/audio_system.h"

#include <algorithm>

namespace host {
namespace {

// Beyond a clip's last frame: the command may wait in the ring for one render, a stopped voice fades out,
// and an output's clock may lag what it has rendered by a buffer. One second covers all three many times.
constexpr std::uint64_t kHoldMargin = kMixRate;

}  // namespace

class AudioSystem::MixerOutput : public AudioOutput {
 public:
  explicit MixerOutput(Mixer& mixer) : mixer_(mixer) {}
  bool push(const MixCommand& command) override { return mixer_.push(command); }
  std::uint64_t clock() const override { return mixer_.frames_rendered(); }

 private:
  Mixer& mixer_;
};

// The mixer is declared before its output, which holds a reference to it, so it is built first and
// destroyed last.
AudioSystem::AudioSystem()
    : mixer_(std::make_unique<Mixer>()), mixer_output_(std::make_unique<MixerOutput>(*mixer_)) {
  output_ = mixer_output_.get();
}

void AudioSystem::set_output(AudioOutput* output) {
  output_ = output != nullptr ? output : mixer_output_.get();
}

bool AudioSystem::play(std::uint32_t source, const ClipRef& clip, float volume, std::uint64_t start_at) {
  if (!clip || clip->frames() == 0) {
    return false;
  }
  // A clip read on play: its samples are held (below) only while its voice may sound.
  const ClipRef body = clip->pcm.empty() && clip->read_on_play ? clip->read_on_play() : clip;
  if (!body || body->frames() == 0) {
    return false;
  }
  const std::uint64_t until = std::max(output_->clock(), start_at) + body->frames() + kHoldMargin;
  const auto same = std::find_if(held_.begin(), held_.end(),
                                 [&](const Held& h) { return h.source == source && h.clip == body; });
  if (same != held_.end()) {
    same->until = std::max(same->until, until);
  } else {
    held_.push_back({body, source, until});
  }
  MixCommand c;
  c.kind = MixCommand::Kind::Play;
  c.source = source;
  c.clip = body.get();
  c.volume = volume * input_volume_;
  c.start_at = start_at;
  return output_->push(c);
}

void AudioSystem::release_ended() {
  if (held_.empty()) {
    return;
  }
  const std::uint64_t now = output_->clock();
  held_.erase(std::remove_if(held_.begin(), held_.end(), [now](const Held& h) { return now >= h.until; }),
              held_.end());
}

void AudioSystem::stop(std::uint32_t source) {
  MixCommand c;
  c.kind = MixCommand::Kind::StopSource;
  c.source = source;
  if (!output_->push(c)) {
    return;  // the voices go on: so does the hold on their clips
  }
  const std::uint64_t until = output_->clock() + kHoldMargin;
  for (Held& h : held_) {
    if (h.source == source) {
      h.until = std::min(h.until, until);
    }
  }
}

void AudioSystem::set_master_gain(float gain) {
  MixCommand c;
  c.kind = MixCommand::Kind::MasterGain;
  c.volume = gain;
  output_->push(c);
}

}  // namespace host
