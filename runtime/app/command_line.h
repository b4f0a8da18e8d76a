#pragma once
// The game's command line (docs/app.md):
//   --help               this text
//   --assets DIR         the asset tree (main expansion file) directory
//   --window WxH         the window size in pixels (default 1024x683)
//   --fullscreen         full screen on the desktop
//   --headless           no window, software renderer, no audio device
//   --frames N           stop after N frames (required with --headless)
//   --screenshot F.png   the composed stage after the last frame
//   --input FILE         a script of timed taps, drags and keys
//   --seed N             the seed of the program's randomness (a run that
//                        repeats, as a recorded script needs)
// "--flag=value" works as well as "--flag value".
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt::app {

struct CommandLine {
  bool help = false;
  std::optional<std::string> assets;
  int width = 1024, height = 683;
  bool fullscreen = false;
  bool headless = false;
  std::optional<long> frames;
  std::optional<std::string> screenshot;
  std::optional<std::string> input;
  std::optional<unsigned long long> seed;
};

// Parses the arguments after the program name. On a bad flag returns none
// and sets `error` to a one-line message.
std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> args, std::string& error);
std::string usage(std::string_view program, std::string_view assetSetting = {});

}  // namespace rt::app
