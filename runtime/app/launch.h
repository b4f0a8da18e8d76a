#pragma once
// Running a program from its command line (command_line.h): finds the asset
// tree, reads the input script, opens the window or the headless stage,
// hands both to the program's start function, runs the frames and saves the
// screenshot.
#include <functional>
#include <string>

#include "runtime/app/application.h"
#include "runtime/app/command_line.h"
#include "runtime/app/expansion_files.h"

namespace rt::app {

struct LaunchInfo {
  std::string program;       // for messages: "program: what went wrong"
  std::string title;         // the window title
  std::string appName;       // the user's data directory name
  std::string assetSetting;  // the environment variable naming the asset tree
};

// Exit codes.
inline constexpr int EXIT_BAD_FLAG = 2;  // a bad command line
inline constexpr int EXIT_FAILED = 1;    // a missing asset tree, a bad file, no window

// Runs the program. `start` is called once the stage exists, before the
// first frame. Errors are one line on stderr.
int launch(const CommandLine& cl, const LaunchInfo& info,
           const std::function<void(Application&, ExpansionFiles&)>& start);

// Parses argv and launches; --help prints the usage.
int launchMain(int argc, char** argv, const LaunchInfo& info,
               const std::function<void(Application&, ExpansionFiles&)>& start);

}  // namespace rt::app
