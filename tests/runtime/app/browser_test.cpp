/*
 * Follows a web address on its way to the desktop's browser. A check on its form comes first, then
 * it is handed to a launcher as the single argument of xdg-open, and finally a real child process
 * is started to see what arrives. The first two stages use no process; the last changes PATH for a
 * moment and must put it back.
 */
#include "runtime/app/browser.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(Browser, OnlyHttpAndHttpsAddressesAreWebAddresses) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/path?q=1#top", true},
      {"HTTPS://Example.org", true},
      {"https://user@example.org:8080/", true},
      {"", false},
      {"example.org", false},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"http:/example.org", false},
      {"https://exa mple.org", false},
      {"https://example.org/\nrm -rf ~", false},
      {"https://example.org/\t", false},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::app::isWebAddress(c.url), c.ok) << c.url;
  // 20 characters of prefix and 2100 of path make 2120, which is over the length limit.
  EXPECT_FALSE(rt::app::isWebAddress("https://example.org/" + std::string(2100, 'a')));
}

TEST(Browser, HandsTheAddressToXdgOpenAsOneArgument) {
  std::vector<std::vector<std::string>> calls;
  const rt::app::Launcher fake = [&](const std::vector<std::string>& argv) {
    calls.push_back(argv);
    return true;
  };
  EXPECT_TRUE(rt::app::openUrl("https://example.org/a b", fake) == false);  // a space: refused
  EXPECT_TRUE(rt::app::openUrl("https://example.org/$(id)`id`;&|", fake));
  EXPECT_FALSE(rt::app::openUrl("mailto:someone@example.org", fake));
  // Only the accepted address got as far as the launcher; the two refused ones never called it.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", "https://example.org/$(id)`id`;&|"}));
  // A launcher's failure is passed back to the caller.
  EXPECT_FALSE(rt::app::openUrl("https://example.org",
                                [](const std::vector<std::string>&) { return false; }));
}

// The real launcher, with a stand-in "xdg-open" first in PATH that writes
// the arguments it was given. Shell characters in the address must reach it
// untouched and run nothing.
TEST(Browser, TheProcessLauncherRunsNoShell) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("zm-browser-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto out = dir / "args.txt", marker = dir / "pwned";
  {
    // The inner scope closes the script before it is run; until then its text may still sit in the
    // stream's buffer.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
           << "'\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied before setenv() below, which may invalidate the pointer getenv() returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

  const std::string url = "https://example.org/x;touch " + marker.string() + "$(touch " +
                          marker.string() + ")";
  ASSERT_TRUE(rt::app::isWebAddress(url) == false);  // spaces: not even an address
  // ${IFS} would stand for a blank in a shell, so this has no literal space and would still create
  // the marker if a shell ever read it.
  const std::string tricky = "https://example.org/;touch${IFS}" + marker.string() + "|`id`";
  const int pid = rt::app::spawnDetached({"xdg-open", tricky});
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waits for the child to end, so that args.txt is complete before it is read.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // The script prints one line per argument, so a single line shows the address was not split.
  EXPECT_EQ(got.str(), tricky + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  rt::app::reapFinishedChildren();
  std::filesystem::remove_all(dir);

  EXPECT_EQ(rt::app::spawnDetached({"zm-no-such-program-here"}), -1);
}

}  // namespace
