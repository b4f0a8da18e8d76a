/*
 * Reads the arguments once from left to right into a CommandLine, and builds the help text. A long
 * flag is split at its "=" first, and its branch then asks one of two lambdas to fetch a value or
 * refuse one. Those lambdas share the loop index and the error text, so a value taken from the
 * next argument is skipped as a flag. The first problem ends the parse with none, and the rule
 * that spans two flags is checked after the loop. Paths are kept as text and not looked up here.
 */
#include "runtime/app/command_line.h"

#include <algorithm>
#include <charconv>

namespace rt::app {
namespace {

// The end check makes the whole text count: "640" passes, while "640px" stops at "p" and is
// refused. A number outside lo to hi is refused too but has already been written, so use `out`
// only after true.
bool wholeNumber(std::string_view s, long lo, long hi, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// Five bytes is the least that leaves a character before the ending, so "a.PNG" passes and a bare
// ".png" does not. Only ASCII letters are lowered, whatever the locale.
bool endsWithPng(std::string_view s) {
  if (s.size() < 5) return false;
  std::string tail(s.substr(s.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".png";
}

}  // namespace

std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view flag = args[i];
    std::optional<std::string_view> inlineValue;
    // Only the first "=" splits, so "--assets=a=b" gives the value "a=b". Short flags are not
    // split, which leaves "-h=1" an unknown option.
    if (const auto eq = flag.find('='); flag.starts_with("--") && eq != flag.npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    auto value = [&](std::string_view& out) {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Moving `i` on keeps the loop from reading the value as a flag. The argument is taken as
        // it stands, even when it begins with "--".
        out = args[++i];
      } else {
        error = std::string(flag) + " needs a value";
        return false;
      }
      // Catches "--assets=" as well as an empty argument of its own.
      if (out.empty()) {
        error = std::string(flag) + " needs a value";
        return false;
      }
      return true;
    };
    auto noValue = [&] {
      if (!inlineValue) return true;
      error = std::string(flag) + " takes no value";
      return false;
    };
    std::string_view v;
    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return std::nullopt;
      cl.help = true;
    } else if (flag == "--assets") {
      if (!value(v)) return std::nullopt;
      cl.assets = std::string(v);
    } else if (flag == "--window") {
      if (!value(v)) return std::nullopt;
      // "800X600" splits into 800 and 600. In "1x2x3" the second part is "2x3", which fails as a
      // number. The upper bound also keeps the casts to int below lossless.
      const auto x = v.find_first_of("xX");
      long w = 0, h = 0;
      if (x == v.npos || !wholeNumber(v.substr(0, x), 1, 16384, w) ||
          !wholeNumber(v.substr(x + 1), 1, 16384, h)) {
        error = "--window takes WIDTHxHEIGHT in pixels (1 to 16384 each), not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      cl.width = static_cast<int>(w);
      cl.height = static_cast<int>(h);
    } else if (flag == "--fullscreen") {
      if (!noValue()) return std::nullopt;
      cl.fullscreen = true;
    } else if (flag == "--headless") {
      if (!noValue()) return std::nullopt;
      cl.headless = true;
    } else if (flag == "--frames") {
      if (!value(v)) return std::nullopt;
      long n = 0;
      if (!wholeNumber(v, 1, 1000000000L, n)) {
        error = "--frames takes a whole number of frames from 1, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      cl.frames = n;
    } else if (flag == "--screenshot") {
      if (!value(v)) return std::nullopt;
      if (!endsWithPng(v)) {
        error = "--screenshot takes a file name ending in .png, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      cl.screenshot = std::string(v);
    } else if (flag == "--input") {
      if (!value(v)) return std::nullopt;
      cl.input = std::string(v);
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      unsigned long long seed = 0;
      // Read as unsigned, over the full range of the type, so wholeNumber with its long does not
      // serve. A minus sign or a number too large is refused.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || end != v.data() + v.size()) {
        error = "--seed takes a whole number from 0, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
      cl.seed = seed;
    } else {
      // Quotes the argument as typed, with any "=value" that was split off `flag`.
      error = "unknown option \"" + std::string(args[i]) + "\" (try --help)";
      return std::nullopt;
    }
  }
  // Waits until all flags are read, so --frames may come before or after --headless. Asking for
  // help lifts the rule.
  if (cl.headless && !cl.frames && !cl.help) {
    error = "--headless needs --frames N (a headless run has no window to close)";
    return std::nullopt;
  }
  return cl;
}

std::string usage(std::string_view program, std::string_view assetSetting) {
  const std::string p(program);
  std::string environment =
      "environment:\n"
      "  ZM_DATA_DIR          the folder of the save store (default: $XDG_DATA_HOME/<game>,\n"
      "                       else ~/.local/share/<game>)\n"
      "  XDG_DATA_HOME, HOME  where that default lies\n"
      "  SDL_AUDIODRIVER      the sound driver (\"dummy\" for none); SDL reads it\n"
      "  SDL_VIDEODRIVER      the window system driver; SDL reads it\n";
  if (!assetSetting.empty()) {
    std::string name(assetSetting);
    // Pads the name to the 20 columns the other entries use, so the descriptions line up; a longer
    // name is kept whole. The line goes in right after the heading, ahead of the fixed entries.
    name.resize(std::max<std::size_t>(name.size(), 20), ' ');
    environment.insert(std::string("environment:\n").size(),
                       "  " + name + " the asset tree directory, when --assets is not given\n");
  }
  return "usage: " + p +
         " [options]\n"
         "  --help               show this text\n"
         "  --assets DIR         the asset tree directory (main expansion file)\n"
         "  --window WxH         window size in pixels (default 1024x683)\n"
         "  --fullscreen         full screen\n"
         "  --headless           no window, software renderer, no audio device\n"
         "  --frames N           stop after N frames (required with --headless)\n"
         "  --screenshot F.png   save the composed stage after the last frame\n"
         "  --input FILE         play a script of timed taps, drags and keys\n"
         "  --seed N             seed the game's randomness (a run that repeats)\n" +
         environment;
}

}  // namespace rt::app
