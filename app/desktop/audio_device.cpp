#include "app/desktop/audio_device.h"

#include <dlfcn.h>

#include "host/audio_clip.h"

namespace desktop {

namespace {

// ALSA prints its own lines to stderr when there is no card, before SDL tells us so; our one line says it.
// SDL loads libasound itself, so it is reached the same way, if it is there at all.
extern "C" void ignore_alsa_error(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                                  const char* /*fmt*/, ...) {}

void quiet_alsa_errors() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) {
    return;
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {  // NOLINT
    set(&ignore_alsa_error);
  }
  // Left loaded: SDL uses the same library, with the handler in place.
}

}  // namespace

AudioDevice::AudioDevice(host::Mixer& mixer, LatencyProbe& probe)
    : mixer_(mixer), probe_(probe), rate_(host::kMixRate) {}

AudioDevice::~AudioDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
  }
}

bool AudioDevice::open(int buffer_frames, int rate, std::string& error) {
  quiet_alsa_errors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(buffer_frames);
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Float stereo always (SDL converts if the card wants otherwise); rate and buffer as the device likes.
  constexpr int kAllowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, kAllowed);
  // A device that changes the buffer (most round it to a power of two) gets it asked for again as it gave
  // it: SDL keeps the callback's scratch buffer at the size first asked while handing the callback the
  // device's size, and the mixer would write past its end.
  if (device_ != 0 && got.samples != want.samples) {
    SDL_CloseAudioDevice(device_);
    want.samples = got.samples;
    want.freq = got.freq;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, kAllowed);
    if (device_ != 0 && got.samples != want.samples) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      SDL_SetError("the device changes every buffer size asked of it (%d frames, then %d)", want.samples,
                   got.samples);
    }
  }
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  rate_ = got.freq;
  frames_ = got.samples;
  return true;
}

void AudioDevice::start() {
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
  }
}

const char* AudioDevice::driver() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "none";
}

void SDLCALL AudioDevice::callback(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<AudioDevice*>(self);
  const LatencyProbe::Clock::time_point started = LatencyProbe::Clock::now();
  auto* out = reinterpret_cast<float*>(stream);  // NOLINT: SDL hands the float buffer as bytes
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  device.mixer_.render(out, frames);
  device.probe_.on_buffer(out, frames, device.rate_, started);
}

void AudioDevice::run_silent(double seconds) {
  if (device_ != 0) {
    return;
  }
  silent_buffer_.resize(static_cast<std::size_t>(host::kRenderQuantum) * 2);
  silent_pending_ += seconds * rate_;
  while (silent_pending_ >= host::kRenderQuantum) {
    mixer_.render(silent_buffer_.data(), host::kRenderQuantum);
    silent_pending_ -= host::kRenderQuantum;
  }
}

}  // namespace desktop
