/*
 * Checks a web address and hands it to a launcher as the one argument of xdg-open. openUrl turns
 * away what isWebAddress refuses, then calls the launcher it was given; processLauncher supplies
 * one built on spawnDetached. The ids of started programs gather in one static list, and
 * reapFinishedChildren takes them off as they end. Until it is called, finished programs stay in
 * the process table.
 */
#include "runtime/app/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "runtime/core/trace.h"

extern char** environ;

namespace rt::app {
namespace {

// Only `s` is folded, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

std::vector<int>& children() {
  static std::vector<int> pids;
  return pids;
}

}  // namespace

bool isWebAddress(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  std::size_t rest;
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else return false;
  // The host part runs to the first "/", "?" or "#", or to the end of the address when there is
  // none.
  const std::size_t hostEnd = url.find_first_of("/?#", rest);
  const std::string_view host = url.substr(rest, hostEnd == std::string_view::npos ? url.npos
                                                                                   : hostEnd - rest);
  // A host, not just user information or a port.
  const std::size_t at = host.rfind('@');
  const std::string_view hostPort = at == std::string_view::npos ? host : host.substr(at + 1);
  return !hostPort.empty() && hostPort.front() != ':';
}

int spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers lead into argv's own strings, which outlive the call; the array must end with a
  // null.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  if (rc != 0) {
    rt::trace("[Browser.spawn] cannot start", argv[0], std::strerror(rc));
    return -1;
  }
  children().push_back(pid);
  return pid;
}

void reapFinishedChildren() {
  auto& pids = children();
  std::erase_if(pids, [](int pid) {
    int status = 0;
    // With WNOHANG a program still running gives 0 and stays listed. ECHILD means there is no such
    // child left to wait for, so its id is dropped too.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

Launcher processLauncher() {
  return [](const std::vector<std::string>& argv) { return spawnDetached(argv) > 0; };
}

bool openUrl(std::string_view url, const Launcher& launch) {
  if (!isWebAddress(url)) {
    rt::trace("[Application.openUrl] refused: only http and https addresses open",
              std::string(url.substr(0, 200)));
    return false;
  }
  if (!launch) return false;
  if (!launch({"xdg-open", std::string(url)})) {
    rt::trace("[Application.openUrl] the browser did not start");
    return false;
  }
  return true;
}

}  // namespace rt::app
