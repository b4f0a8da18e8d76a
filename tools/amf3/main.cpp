// amf3 dump FILE          prints an AMF3 file, or a store file, as JSON
// amf3 pack FILE.json OUT writes the AMF3 of a JSON file
//
// The JSON form is described in docs/amf3.md. Errors go to stderr; the exit
// status is 0 on success, 1 on a bad file and 2 on a bad command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/amf/amf.h"
#include "runtime/store/local_store.h"
#include "tools/common/files.h"
#include "tools/amf3/json.h"

namespace {

using tools::readFile;

const char* kUsage =
    "usage: amf3 dump FILE           print an AMF3 file or a store file as JSON\n"
    "       amf3 pack FILE.json OUT  write the AMF3 of a JSON file\n";

int fail(const std::string& path, const std::string& why) {
  std::cerr << "amf3: " << path << ": " << why << "\n";
  return 1;
}

int dump(const std::string& path) {
  std::vector<std::uint8_t> file;
  if (!readFile(path, file)) return fail(path, "cannot read the file");
  std::span<const std::uint8_t> payload(file);
  std::string error;
  const bool store = rt::store::looksLikeStoreFile(file);
  if (store && !rt::store::unpackFile(file, payload, error)) return fail(path, error);
  // No records are registered here: every object prints with its alias.
  rt::amf::Registry none;
  rt::ByteArray bytes(payload.data(), payload.size());
  auto v = rt::amf::decode(bytes, {.registry = &none, .trace = false});
  if (!v) return fail(path, (store ? "payload " : "") + v.error().text());
  if (bytes.bytesAvailable() > 0) {
    std::cerr << "amf3: " << path << ": " << bytes.bytesAvailable() << " bytes after the value are ignored\n";
  }
  try {
    bool changed = false;
    std::cout << amf3tool::toJson(*v, changed);
    if (changed) std::cerr << "amf3: " << path << ": text that is not UTF-8 prints as U+FFFD\n";
  } catch (const amf3tool::JsonError& e) {
    return fail(path, e.what());
  }
  std::cout.flush();
  return std::cout ? 0 : fail("stdout", "cannot write");
}

int pack(const std::string& in, const std::string& outPath) {
  std::vector<std::uint8_t> text;
  if (!readFile(in, text)) return fail(in, "cannot read the file");
  std::vector<std::uint8_t> bytes;
  try {
    auto v = amf3tool::fromJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    rt::amf::Registry none;
    bytes = rt::amf::encode(v, &none);
  } catch (const amf3tool::JsonError& e) {
    return fail(in, e.what());
  } catch (const rt::amf::EncodeError& e) {
    return fail(in, e.what());
  }
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return fail(outPath, "cannot write the file");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
  if (args.size() == 3 && args[0] == "pack") return pack(args[1], args[2]);
  std::cerr << kUsage;
  return 2;
}
