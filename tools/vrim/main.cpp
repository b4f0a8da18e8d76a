// vrim pack FILE.json OUT.amf        builds a Vrim file from a JSON description
// vrim dump FILE.amf                 prints a Vrim file as its JSON description
// vrim export FILE.amf OUT [options] writes the packed export of a clip
//     --psm            names counted in 7-bit groups
//     --member NAME    the clip of an area file to export
//
// The description is in docs/vrim.md. Errors go to stderr; the exit status
// is 0 on success, 1 on a bad file and 2 on a bad command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "library/vrim/export/vrim_formatter.h"
#include "runtime/amf/amf.h"
#include "tools/common/files.h"
#include "tools/vrim/vrim_json.h"

namespace {

using tools::readFile;
using tools::writeFile;

const char* kUsage =
    "usage: vrim pack FILE.json OUT.amf   build a Vrim file from a JSON description\n"
    "       vrim dump FILE.amf            print a Vrim file as JSON\n"
    "       vrim export FILE.amf OUT [--psm] [--member NAME]\n"
    "                                     write the packed export of a clip\n";

// Prints the reason and returns the exit status of a bad file, so that a caller can report and
// leave in one statement.
int fail(const std::string& path, const std::string& why) {
  std::cerr << "vrim: " << path << ": " << why << "\n";
  return 1;
}

// A Vrim file: one clip, or an area's clips.
bool readVrim(const std::string& path, vrimtool::Description& d, std::string& error) {
  std::vector<std::uint8_t> file;
  if (!readFile(path, file)) {
    error = "cannot read the file";
    return false;
  }
  // Registered before decoding, so that the decoder can build VrimClip objects, which
  // as<VrimClip>() then looks for.
  VrimFormatter::registerClasses();
  auto v = rt::amf::decode(file, {.source = path, .trace = false});
  if (!v) {
    error = v.error().text();
    return false;
  }
  if (auto clip = v->as<VrimClip>()) {
    d.clip = std::move(clip);
    return true;
  }
  auto area = v->asObject();
  if (!area || area->alias() != vrimtool::kAreaAlias) {
    error = std::string("holds ") + rt::amf::typePhrase(v->type()) + ", not a Vrim clip or an area's clips";
    return false;
  }
  for (const auto& name : vrimtool::areaMembers()) {
    const rt::amf::Value& member = area->get(name);
    auto clip = member.as<VrimClip>();
    // A null or absent member is normal and passes in silence; any other value that is no clip
    // gets a warning. In both cases the name is still added with a null clip, so `d.area` has one
    // entry per area member, in the order of areaMembers().
    if (!clip && !member.isNullish()) {
      std::cerr << "vrim: " << path << ": the member \"" << name << "\" is not a clip; it is left out\n";
    }
    d.area.emplace_back(name, std::move(clip));
  }
  return true;
}

// The output is written only after parsing and encoding have succeeded, so a bad description
// leaves an existing output file as it was.
int pack(const std::string& in, const std::string& outPath) {
  std::vector<std::uint8_t> text;
  if (!readFile(in, text)) return fail(in, "cannot read the file");
  vrimtool::Description d;
  try {
    d = vrimtool::fromJson(nlohmann::json::parse(text.begin(), text.end()));
  } catch (const nlohmann::json::parse_error& e) {
    return fail(in, std::string("not JSON: ") + e.what());
  } catch (const vrimtool::DescriptionError& e) {
    return fail(in, e.what());
  }
  std::vector<std::uint8_t> bytes;
  try {
    if (!d.isArea()) {
      bytes = VrimFormatter::getAmfFile(*d.clip);
    } else {
      // The binding below is looked up in the registry, so the classes have to be there first.
      VrimFormatter::registerClasses();
      const auto* binding = rt::amf::registry().bindingOf(rt::amf::typeKey<VrimClip>());
      std::vector<std::pair<std::string, rt::amf::Value>> members;
      for (const auto& [name, clip] : d.area) {
        // A member without a clip is written as an explicit null, which readVrim() takes back as a
        // member without a clip.
        members.emplace_back(name, clip ? rt::amf::Value(rt::amf::Record{clip, binding, rt::amf::typeKey<VrimClip>()})
                                        : rt::amf::Value::null());
      }
      bytes = rt::amf::encode(rt::amf::Value(rt::amf::Object::typed(vrimtool::kAreaAlias, std::move(members))));
    }
  } catch (const rt::amf::EncodeError& e) {
    return fail(in, e.what());
  }
  if (!writeFile(outPath, bytes)) return fail(outPath, "cannot write the file");
  return 0;
}

int dump(const std::string& path) {
  vrimtool::Description d;
  std::string error;
  if (!readVrim(path, d, error)) return fail(path, error);
  // Frames count from 1 and the JSON list starts at frame 1, so a frame in slot 0 has no place in
  // the description. The user is told, since packing the dump again would lose it.
  auto warnSlotZero = [&](const std::string& where, const VrimClip& clip) {
    for (std::size_t t = 0; t < clip.timelineLibrary.size(); ++t) {
      const auto& tl = clip.timelineLibrary[t];
      if (tl && !tl->frames.empty() && tl->frames[0]) {
        std::cerr << "vrim: " << path << ": " << where << "timeline " << t
                  << " holds a frame in slot 0, which is never shown; it is left out\n";
      }
    }
  };
  if (d.clip) warnSlotZero("", *d.clip);
  for (const auto& [name, clip] : d.area) {
    if (clip) warnSlotZero(name + ": ", *clip);
  }
  std::cout << vrimtool::printJson(vrimtool::toJson(d));
  // Flushed before the test: output still in the buffer could otherwise fail after the status was
  // decided.
  std::cout.flush();
  return std::cout ? 0 : fail("stdout", "cannot write");
}

// Options may stand before, between or after the two paths. The arguments are checked in full
// before the input is read, so a bad command line gives 2 and a bad file gives 1.
int exportFile(const std::vector<std::string>& args) {
  std::string in, out, member;
  bool psm = false;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--psm") {
      // The names' encoding is chosen here and applied just before the export below.
      psm = true;
    } else if (args[i] == "--member" && i + 1 < args.size()) {
      // Takes the next argument whatever it looks like. A "--member" at the very end has no value,
      // fails the test above and is reported as an unknown option.
      member = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::cerr << "vrim: unknown option " << args[i] << "\n" << kUsage;
      return 2;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  in = positional[0];
  out = positional[1];
  vrimtool::Description d;
  std::string error;
  if (!readVrim(in, d, error)) return fail(in, error);
  std::shared_ptr<VrimClip> clip = d.clip;
  if (d.isArea()) {
    std::string have;
    for (const auto& [name, c] : d.area) {
      // Collects the members that do have a clip, for the message below. `clip` stays null when no
      // member was named, when the name is unknown and when that member is empty, so one message
      // serves all three.
      if (c) have += (have.empty() ? "" : ", ") + name;
      if (name == member) clip = c;
    }
    if (!clip) return fail(in, "an area file: give --member with one of " + have);
  } else if (!member.empty()) {
    return fail(in, "a clip file has no members");
  }
  // A static setting of the formatter, not an argument, so it has to be set before the call.
  VrimFormatter::psmStrings = psm;
  auto bytes = VrimFormatter::getVrimFile(*clip, &error);
  if (!bytes) return fail(in, error);
  if (!writeFile(out, *bytes)) return fail(out, "cannot write the file");
  return 0;
}

}  // namespace

// pack and dump need their exact number of arguments, while exportFile() checks its own. Whatever
// matches none of the three gets the usage text and status 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "pack") return pack(args[1], args[2]);
  if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
  if (!args.empty() && args[0] == "export") return exportFile({args.begin() + 1, args.end()});
  std::cerr << kUsage;
  return 2;
}
