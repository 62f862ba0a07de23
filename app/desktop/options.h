#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
  bool fullscreen = false;
  std::string language;                        // "ja" or "en"; empty: the system language
  std::filesystem::path bank;                  // empty: build/bank beside the program's build folder
  int volume = 100;                            // the parent's cap, percent of full scale
  int buffer_frames = 256;                     // audio buffer asked of the device; 0 asks for SDL's default
  int rate = 48000;                            // sample rate asked of the device (it may choose another)
  int frame_locked_fps = 0;                    // for measuring: handle input only at frame steps of this rate
  std::filesystem::path script;                // test control script
  std::vector<std::filesystem::path> imports;  // MIDI files to add as songs for this run
  bool help = false;
};

extern const char* const kUsage;

// The command line; nullopt with `error` set on a bad option or value.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

}  // namespace desktop
