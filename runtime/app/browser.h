#pragma once
// Opening a web page in the system browser.
//
// Only http and https addresses are handed on, and only as one argument of
// "xdg-open" started directly (posix_spawnp with an argument vector): no
// shell ever sees the address.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::app {

// An http:// or https:// address (scheme in any case) with a host, at most
// 2048 bytes, without spaces or control characters.
bool isWebAddress(std::string_view url);

// Starts a program by argument vector (argv[0] is looked up in PATH) without
// waiting for it. Returns its process id, or -1 when it could not start.
int spawnDetached(const std::vector<std::string>& argv);
// Collects programs started by spawnDetached that have finished.
void reapFinishedChildren();

// What starts the browser: given the argument vector, true when it started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
// The default launcher: spawnDetached.
Launcher processLauncher();

// Opens `url` through `launch` as {"xdg-open", url}. False (and traced) for
// anything but a web address, or when the launcher fails.
bool openUrl(std::string_view url, const Launcher& launch);

}  // namespace rt::app
