// The memory of a whole session: the game itself (the program, not a test
// harness around it) plays the whole case on the stand-in pack, title to
// ending to title, at 1024 x 683, drawing every frame, from the input the
// whole-case playthrough recorded (bench/data/whole-case.input, played under
// the seed its header names). While it runs its memory is read every few
// milliseconds from /proc; when it ends, the kernel's own peak.
//
// Counters:
//   peak_rss_mb      the kernel's peak resident set (everything mapped in,
//                    the shared libraries' pages too)
//   peak_dirty_mb    the highest sampled written memory: the heap, the
//                    stacks, the pages of the program and its libraries
//                    written at load (what the session itself made)
//   clean_mb         the rest resident at that sample: the program's and the
//                    libraries' pages as read from disk, which the system
//                    can drop and read again (whether they count as this
//                    process's own or as shared depends on which other
//                    programs map the same libraries at the moment)
//
// The recording goes stale when the case changes: the run must end with
// slot 1 back at the title in chapter 4 with every challenge won, or the
// benchmark fails and says how to record it again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/standin/pack.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Resident and written kilobytes of a running process, from its rollup.
struct Sample {
  long rss = 0, dirty = 0;
};

bool sample(pid_t pid, Sample& out) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  if (!in) return false;
  out = {};
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    long kb = 0;
    if (!(fields >> key >> kb)) continue;  // the heading
    if (key == "Rss:") out.rss = kb;
    if (key == "Private_Dirty:" || key == "Shared_Dirty:") out.dirty += kb;
  }
  return out.rss > 0;
}

struct Recording {
  std::string frames, seed;
};

// The frames and seed the recording's header gives ("--frames N --seed S").
bool readHeader(const std::string& text, Recording& out) {
  std::smatch m;
  if (!std::regex_search(text, m, std::regex("--frames ([0-9]+) --seed ([0-9]+)"))) return false;
  out = {m[1], m[2]};
  return true;
}

void BM_WholeCaseSession(benchmark::State& state) {
  const fs::path recording = fs::path(ZM_SOURCE_DIR) / "bench/data/whole-case.input";
  Recording rec;
  if (!readHeader(readAll(recording), rec)) {
    state.SkipWithError(("no frames and seed in " + recording.string()).c_str());
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("zm-session-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "store");
  {
    standin::Pack pack(dir / "pack");
    standin::runGenerators(pack, {});
  }
  std::vector<std::string> args = {
      ZM_GAME_BINARY, "--headless", "--frames",         rec.frames, "--seed",
      rec.seed,       "--input",    recording.string(), "--assets", (dir / "pack").string()};
  std::vector<std::string> env = {"ZM_DATA_DIR=" + (dir / "store").string(), "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("ZM_DATA_DIR=")) env.emplace_back(*e);
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argv = pointers(args), envp = pointers(env);
  const std::string out = (dir / "trace.txt").string();
  Sample peak, now;
  struct rusage usage {};
  int status = -1;
  for (auto _ : state) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
      state.SkipWithError(("cannot start " + args[0]).c_str());
      break;
    }
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
      if (sample(pid, now) && now.dirty > peak.dirty) peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const std::string trace = readAll(out);
  // After the ending, the title draws slot 1 finished.
  const std::size_t ending = trace.rfind("[EndingScreen.");
  const bool ended =
      ending != std::string::npos &&
      std::regex_search(trace.substr(ending), std::regex(R"(\] 1 percentage \d+ challenges 7 chapter 4)"));
  if (status != 0 || !ended)
    state.SkipWithError(("the recorded case did not play to its end (its trace: " + out +
                         "); record it again: run the whole-case playthrough and copy its input.txt from "
                         "build/shots/ over bench/data/whole-case.input")
                            .c_str());
  else
    fs::remove_all(dir);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
  state.counters["peak_dirty_mb"] = double(peak.dirty) / 1024;
  state.counters["clean_mb"] = double(peak.rss - peak.dirty) / 1024;
}
BENCHMARK(BM_WholeCaseSession)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
