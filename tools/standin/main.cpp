// standin OUTDIR                    writes the stand-in case pack into OUTDIR
// standin --only NAME[,NAME] OUTDIR writes only the named generators' files
// standin --list                    names the generators
// standin --fact-table              prints where the case's facts are found
//                                   (the table of docs/standin-pack.md)
//
// The pack is drawn from the game's content tables (docs/standin-pack.md).
// Exit status 0 on success, 1 when the pack cannot be written (the message
// says why), 2 for a bad command line.
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/standin/case_names.h"
#include "tools/standin/pack.h"

namespace {

const char* kUsage =
    "usage: standin [--only NAME[,NAME...]] OUTDIR   write the stand-in case pack into OUTDIR\n"
    "       standin --list                          name the generators\n"
    "       standin --fact-table                    print where the case's facts are found\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

std::vector<std::string> splitNames(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string name; std::getline(in, name, ',');) {
    if (!name.empty()) out.push_back(name);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> only;
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--list") {
      for (const auto& g : standin::generators()) std::cout << g.name << "\t" << g.what << "\n";
      return 0;
    } else if (a == "--fact-table") {
      standin::Pack pack(".");  // only its tables are read
      std::cout << standin::factTableMarkdown(standin::CaseNames(pack));
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--only" && i + 1 < args.size()) {
      only = splitNames(args[++i]);
    } else if (a.rfind("--only=", 0) == 0) {
      only = splitNames(a.substr(7));
    } else if (!a.empty() && a[0] == '-') {
      return usage();
    } else if (out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();
  const auto start = std::chrono::steady_clock::now();
  try {
    standin::Pack pack(out);
    standin::runGenerators(pack, only);
    pack.finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "standin: " << pack.written().size() << " files in " << out << " (" << s << " s)\n";
  } catch (const std::exception& e) {
    std::cerr << "standin: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
