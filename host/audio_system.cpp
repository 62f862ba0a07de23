#include "host/audio_system.h"

namespace host {

class AudioSystem::MixerOutput : public AudioOutput {
 public:
  explicit MixerOutput(Mixer& mixer) : mixer_(mixer) {}
  bool push(const MixCommand& command) override { return mixer_.push(command); }
  std::uint64_t clock() const override { return mixer_.frames_rendered(); }

 private:
  Mixer& mixer_;
};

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
  if (retained_index_.insert(clip.get()).second) {
    retained_.push_back(clip);
  }
  MixCommand c;
  c.kind = MixCommand::Kind::Play;
  c.source = source;
  c.clip = clip.get();
  c.volume = volume * input_volume_;
  c.start_at = start_at;
  return output_->push(c);
}

void AudioSystem::stop(std::uint32_t source) {
  MixCommand c;
  c.kind = MixCommand::Kind::StopSource;
  c.source = source;
  output_->push(c);
}

void AudioSystem::set_master_gain(float gain) {
  MixCommand c;
  c.kind = MixCommand::Kind::MasterGain;
  c.volume = gain;
  output_->push(c);
}

}  // namespace host
