// The sounds of the pack: one MP3 tone for every file the sound tables, the
// walking paths and the examine clip lists name. A file named twice (two
// areas share an ambience loop) is written once.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <variant>

#include "game/zm_areas.h"
#include "game/zm_environment.h"
#include "game/zm_music.h"
#include "game/zm_sfx.h"
#include "tools/standin/pack.h"
#include "tools/standin/tones.h"

namespace standin {

namespace {

class Jobs {
 public:
  // Adds a file once; `kind` makes the tune of the n-th new file of a kind.
  bool add(const std::string& path, Tune (*kind)(std::size_t), std::size_t n) {
    if (!seen_.insert(path).second) return false;
    list.push_back({path, kind(n)});
    return true;
  }
  void addTable(const AudioList& table, Tune (*kind)(std::size_t)) {
    std::size_t n = 0;
    for (const auto& [id, entry] : table.audio()) {
      if (const auto* path = std::get_if<std::string>(&entry)) n += add(*path, kind, n) ? 1 : 0;
    }
  }
  std::vector<ToneJob> list;

 private:
  std::set<std::string> seen_;
};

}  // namespace

void writeSounds(Pack& pack) {
  Jobs jobs;
  jobs.addTable(ZMMusic(), musicTune);
  jobs.addTable(ZMEnvironment(), ambienceTune);
  jobs.addTable(ZMSfx(), effectTune);
  std::size_t walks = 0;
  for (const Place& p : pack.places()) {
    for (const auto& [to, path] : p.area->pathAudio) walks += jobs.add(path, walkingTune, walks) ? 1 : 0;
  }
  for (const Place& p : pack.places()) {
    const auto& clips = p.area->examineAudio;
    for (std::size_t page = 0; page < clips.size(); ++page) {
      if (!clips[page].empty()) jobs.add(p.area->examineAudioPath + clips[page] + ".mp3", examineTune, page);
    }
  }
  writeTunes(pack, jobs.list);
}

void writeTunes(Pack& pack, const std::vector<ToneJob>& jobs) {
  // Claimed in order (the manifest), then encoded on a few threads: each
  // encoder is independent of the others.
  std::vector<std::filesystem::path> targets;
  for (const ToneJob& j : jobs) targets.push_back(pack.claim(j.path));
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::string failedPath;
  std::mutex failedLock;
  auto work = [&] {
    for (std::size_t i; (i = next++) < targets.size() && !failed;) {
      if (!writeTune(targets[i], jobs[i].tune)) {
        std::lock_guard lock(failedLock);
        failed = true;
        failedPath = targets[i].string();
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  if (failed) throw PackError(failedPath + ": the MP3 encoder failed");
}

}  // namespace standin
