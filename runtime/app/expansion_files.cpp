/*
 * Tells whether the asset directory is there and under which path. The constructor fixes a
 * normalised root; status and mountRoot both ask the file system again at each call, so a
 * directory put in place later is noticed. download fetches nothing: it records a reason and
 * reports through onState.
 */
#include "runtime/app/expansion_files.h"

#include <system_error>

#include "runtime/core/timers.h"
#include "runtime/core/trace.h"

namespace rt::app {

// "a/../data/" normalises to "data/" and ends up as "data", while "/" is kept as it is.
ExpansionFiles::ExpansionFiles(std::filesystem::path mainRoot)
    : root_(std::move(mainRoot).lexically_normal()) {
  // "dir/" normalises to "dir/" with an empty last part; drop it.
  if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path())
    root_ = root_.parent_path();
}

std::filesystem::path ExpansionFiles::resolveMainRoot(std::optional<std::string_view> flag,
                                                      const char* setting,
                                                      const std::filesystem::path& installDir) {
  if (flag) return std::filesystem::path(*flag);
  // A setting that is null or empty counts as not set.
  if (setting && *setting) return std::filesystem::path(setting);
  return installDir / "assets";
}

bool ExpansionFiles::present() const {
  std::error_code ec;
  // The error code form gives false on a file system error instead of throwing.
  return !root_.empty() && std::filesystem::is_directory(root_, ec);
}

ExpansionFiles::Status ExpansionFiles::status(int mainVersion, int patchVersion) const {
  Status s;
  s.mainPresent = mainVersion == 1 && present();
  s.patchPresent = false;
  s.text = s.mainPresent ? "Present" : "Missing";
  rt::trace("[ExpansionFiles.status] main", mainVersion, s.text, "patch", patchVersion, "Missing");
  return s;
}

std::string ExpansionFiles::mountRoot() const { return present() ? root_.string() : std::string(); }

void ExpansionFiles::download(std::string_view) {
  failure_ = "no store to download the asset tree from on a desktop: put it in \"" +
             root_.string() + "\" or give its directory with --assets DIR";
  rt::trace("[ExpansionFiles.download] Failed:", failure_);
  // The timer lets download return before listeners hear of it, with failure_ already set for them
  // to read. The callback uses `this`, so it is tied to life_, which the destructor ends.
  rt::setTimeout(0, [this] { onState.dispatch("Failed"); }, life_.token());
}

}  // namespace rt::app
