// The amf3 command-line tool, run as players and tests run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/amf/amf.h"
#include "runtime/store/local_store.h"
#include "tests/tools/tool_fixture.h"

namespace {

namespace fs = std::filesystem;

using zmtest::slurp;

class Amf3Tool : public zmtest::ToolTest {
 protected:
  Amf3Tool() : ToolTest("tools/amf3/amf3") {}
};

// Every form of the JSON mapping, as the tool prints it.
const char* kEveryForm = R"({
  "$alias": "com.example.Root",
  "int": -5,
  "real": 2.0,
  "text": "hé \"q\"\n",
  "none": null,
  "flag": true,
  "$$dollar": 1,
  "$dynamic": {
    "undef": {
      "$undefined": true
    },
    "nan": {
      "$double": "NaN"
    },
    "date": {
      "$date": 1.7e+12
    },
    "xml": {
      "$xml": "<a/>"
    },
    "doc": {
      "$xmlDocument": "<b/>"
    },
    "bytes": {
      "$bytes": "00ff10"
    },
    "list": [
      1,
      0.5
    ],
    "sparse": {
      "$array": [
        "zero"
      ],
      "$assoc": {
        "5": "five"
      }
    },
    "ints": {
      "$vector": "int",
      "$fixed": true,
      "$items": [1, -1]
    },
    "uints": {
      "$vector": "uint",
      "$items": [4294967295]
    },
    "reals": {
      "$vector": "double",
      "$items": [0.25]
    },
    "frames": {
      "$vector": "object",
      "$type": "com.example.Frame",
      "$items": [
        null,
        {
          "$alias": "com.example.Frame",
          "layersNum": 3
        }
      ]
    },
    "labels": {
      "$dictionary": [
        ["walk", 2],
        [7, "seven"]
      ]
    },
    "anonymous": {
      "k": "v"
    },
    "closed": {
      "$dynamic": false,
      "$sealed": {
        "s": 1
      }
    }
  }
}
)";

// The output is compared whole, so the text above must keep the exact layout the tool prints: its
// indents, key order, number forms and final newline. A new form added there has to be written as
// dump would print it.
TEST_F(Amf3Tool, PackThenDumpGivesTheSameJson) {
  auto json = put("every.json", kEveryForm);
  auto r = run("pack " + json.string() + " " + (dir / "every.amf").string());
  ASSERT_EQ(r.status, 0) << r.err;
  r = run("dump " + (dir / "every.amf").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kEveryForm);
  EXPECT_EQ(r.err, "");
}

TEST_F(Amf3Tool, PackWritesPlainAmf3) {
  auto json = put("n.json", R"({"n": 1})");
  ASSERT_EQ(run("pack " + json.string() + " " + (dir / "n.amf").string()).status, 0);
  // In order: the object marker, inline dynamic traits without sealed members, an empty class
  // name, the key n, the integer 1, and the empty key that ends the members.
  EXPECT_EQ(slurp(dir / "n.amf"), std::string("\x0A\x0B\x01\x03n\x04\x01\x01", 8));
}

TEST_F(Amf3Tool, DumpsAStoreFile) {
  auto data = rt::amf::Object::anonymous();
  auto slots = std::make_shared<rt::amf::Array>();
  // Only index 1 is set, which leaves a gap at index 0. The checks below look for fragments of the
  // output, so they don't depend on how the gap is printed.
  slots->set(1, rt::amf::Object::typed("com.mirrowood.quorvell.data.save.SaveData", {{"percentage", 40}}));
  data->set("saveSlots", slots);
  // The encoded value is wrapped as a store file, yet dump gets no extra flag for it: the same
  // command reads both this and bare AMF3.
  auto file = put("ZandermoorSave.zmstore", rt::store::packFile(rt::amf::encode(rt::amf::Value(data))));
  auto r = run("dump " + file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"$alias\": \"com.mirrowood.quorvell.data.save.SaveData\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"percentage\": 40"), std::string::npos) << r.out;
}

// 55 arrays, each holding the next one twice (inline, then by reference),
// the last two nulls: 275 bytes that print as 2^56 - 1 parts.
std::string doublingArrays() {
  // Each array opens with its marker, a count of two inline items and an empty key that ends its
  // named part. Its first item is the next array, and its second, in the tail, is a reference to
  // that same array. References go by order of appearance, so array k refers to k + 1, shifted
  // left with the low bit clear. The size is 54 * 3 + 5 + 54 * 2 = 275 bytes. The innermost array
  // counts 3 parts with its two nulls, and each level outwards doubles that and adds one: 3, 7,
  // 15, up to 2^56 - 1.
  std::string head, tail;
  for (int k = 0; k < 54; ++k) {
    head += "\x09\x05\x01";
    // Put in front, because the innermost open array must get its second item first.
    tail = std::string{'\x09', static_cast<char>((k + 1) << 1)} + tail;
  }
  return head + "\x09\x05\x01\x01\x01" + tail;
}

TEST_F(Amf3Tool, ErrorsGoToStderrWithANonZeroStatus) {
  auto damagedStore = rt::store::packFile(std::vector<std::uint8_t>{0x04, 0x01});
  // One flipped bit in the last byte is enough to make the checksum fail.
  damagedStore.back() ^= 1;
  struct Case {
    const char* name;
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {"no such file", "dump " + (dir / "missing").string(), 1, "missing: cannot read the file"},
      {"truncated", "dump " + put("cut.amf", std::string("\x0A\x0B\x01\x03n", 5)).string(), 1,
       "cut.amf: byte 5: the input ends"},
      {"damaged store", "dump " + put("bad.zmstore", damagedStore).string(), 1,
       "the checksum does not match"},
      {"shared parts past the limit", "dump " + put("doubling.amf", doublingArrays()).string(), 1,
       "doubling.amf: the value has 72057594037927935 parts once its shared parts are repeated, more than "
       "the 20000000 that print"},
      {"bad json", "pack " + put("bad.json", "{\n  \"a\": [1,,]\n}").string() + " " + (dir / "o").string(), 1,
       "bad.json: line 2, column 11: a value expected"},
      {"unknown key",
       "pack " + put("key.json", R"({"$vector": "int", "$items": [], "$x": 1})").string() + " " +
           (dir / "o").string(),
       1, "\"$x\" does not belong with \"$vector\""},
      {"no arguments", "", 2, "usage: amf3 dump FILE"},
      {"unknown command", "show x", 2, "usage:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing may reach stdout on failure, not even the part converted before the error.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
