#pragma once
// The expansion-file service, desktop form.
//
// On a phone the asset tree comes in a store-delivered expansion file that is
// mounted as a directory. On a desktop, main expansion file version 1 is a
// directory: the one given by --assets DIR, else by a setting (an
// environment variable the program names), else "assets" in the install
// directory. There is no store to download from, so a download reports
// "Failed" with a reason saying where the directory should be.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/lifetime.h"
#include "runtime/core/signal.h"

namespace rt::app {

class ExpansionFiles {
 public:
  struct Status {
    std::string text;  // "Present" or "Missing"
    bool mainPresent = false;
    bool patchPresent = false;
  };
  struct Progress {
    std::string percent, progress, timeRemaining, speed;
  };

  // The main expansion file version 1: the directory at `mainRoot`.
  explicit ExpansionFiles(std::filesystem::path mainRoot);
  ~ExpansionFiles() { life_.end(); }

  // The directory for main expansion file version 1: the flag's value when
  // given, else the setting's when set and not empty, else
  // installDir / "assets".
  static std::filesystem::path resolveMainRoot(std::optional<std::string_view> flag,
                                               const char* setting,
                                               const std::filesystem::path& installDir);

  // Only main version 1 exists; there are no patch files on a desktop.
  Status status(int mainVersion, int patchVersion) const;
  // The directory of the main file (no trailing "/"); empty when missing.
  std::string mountRoot() const;
  const std::filesystem::path& mainRoot() const { return root_; }

  // There is no store: the state report "Failed" follows in a later frame,
  // and failureReason() says why. The key is not kept.
  void download(std::string_view publicKey);
  void resume() { download({}); }
  const std::string& failureReason() const { return failure_; }

  // State reports ("Failed" here) and progress reports (never here).
  Signal<std::string> onState;
  Signal<Progress> onProgress;

 private:
  bool present() const;

  std::filesystem::path root_;
  std::string failure_;
  Lifetime life_;
};

}  // namespace rt::app
