/*
 * Turns AMF values into JSON text and back. Printing first counts the parts a value would print as
 * and gives up if there are too many, then walks the value recursively, appending to one string.
 * Parsing is a recursive descent over the text with a single cursor, and stops with a JsonError
 * that names line and column. What JSON cannot express is written as an object with keys beginning
 * with "$". Both directions have to agree on these keys and on their defaults, so a change to one
 * needs the matching change in the other.
 */
#include "tools/amf3/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/amf/value.h"

namespace amf3tool {

using rt::amf::Array;
using rt::amf::Object;
using rt::amf::Type;
using rt::amf::Value;

namespace {

// ---- Printing

class Printer {
 public:
  std::string out;
  // Set once a byte had to be replaced, and not reset afterwards. It tells the caller that reading
  // the text back would not give the same strings.
  bool changedText = false;

  // The text starts at the current end of `out`, without indentation, since the caller has already
  // written the key or the indent. `level` is the depth of the line the value starts on; its inner
  // lines go one deeper and its closing bracket returns to `level`.
  void value(const Value& v, int level) {
    const auto& p = v.payload();
    switch (v.type()) {
      // The bodies capture locals by reference. That holds because special() runs them before it
      // returns and does not keep them.
      case Type::Undefined: return special(level, {{"$undefined", [&] { out += "true"; }}});
      case Type::Null: out += "null"; return;
      case Type::Boolean: out += std::get<bool>(p) ? "true" : "false"; return;
      case Type::Integer: out += std::to_string(std::get<std::int32_t>(p)); return;
      case Type::Double: return number(std::get<double>(p), level);
      case Type::String: return text(std::get<std::string>(p));
      case Type::XmlDocument:
        return special(level, {{"$xmlDocument", [&] { text(std::get<rt::amf::XmlDocument>(p).text); }}});
      case Type::Xml: return special(level, {{"$xml", [&] { text(std::get<rt::amf::Xml>(p).text); }}});
      case Type::Date:
        return special(level, {{"$date", [&] { number(std::get<rt::amf::Date>(p).ms, level + 1); }}});
      case Type::ByteArray:
        return special(level, {{"$bytes", [&] { hex(std::get<std::shared_ptr<rt::ByteArray>>(p)->span()); }}});
      case Type::Array: return array(*std::get<std::shared_ptr<Array>>(p), level);
      case Type::Object: return object(*std::get<std::shared_ptr<Object>>(p), level);
      case Type::VectorInt: return numbers("int", *std::get<std::shared_ptr<rt::amf::VectorInt>>(p), level);
      case Type::VectorUInt: return numbers("uint", *std::get<std::shared_ptr<rt::amf::VectorUInt>>(p), level);
      case Type::VectorDouble:
        return numbers("double", *std::get<std::shared_ptr<rt::amf::VectorDouble>>(p), level);
      case Type::VectorObject: {
        const auto& vo = *std::get<std::shared_ptr<rt::amf::VectorObject>>(p);
        std::vector<Entry> e{{"$vector", [&] { out += "\"object\""; }},
                             {"$type", [&] { text(vo.typeName); }}};
        // The flag is written when it is true and left out otherwise; the parser takes a missing
        // "$fixed" as false.
        if (vo.fixed) e.push_back({"$fixed", [&] { out += "true"; }});
        e.push_back({"$items", [&] { list(vo.items, level + 1); }});
        return special(level, e);
      }
      case Type::Dictionary: {
        const auto& d = *std::get<std::shared_ptr<rt::amf::Dictionary>>(p);
        // Dictionary keys can be values of any type, which JSON member names cannot, so the
        // entries print as a list of [key, value] pairs. The "$dictionary" key stands at level + 1
        // and its pairs at level + 2.
        std::vector<Entry> e{{"$dictionary", [&] {
                                if (d.entries.empty()) {
                                  out += "[]";
                                  return;
                                }
                                out += "[";
                                for (std::size_t i = 0; i < d.entries.size(); ++i) {
                                  out += i ? ",\n" : "\n";
                                  indent(level + 2);
                                  out += "[";
                                  value(d.entries[i].first, level + 2);
                                  out += ", ";
                                  value(d.entries[i].second, level + 2);
                                  out += "]";
                                }
                                out += "\n";
                                indent(level + 1);
                                out += "]";
                              }}};
        if (d.weakKeys) e.push_back({"$weakKeys", [&] { out += "true"; }});
        return special(level, e);
      }
      case Type::Record:
        // Thrown with part of the text already built. The Printer is local to toJson, so the
        // caller gets none of it.
        throw JsonError("a C++ record cannot be printed");
    }
  }

 private:
  // One member of a "$" object: its key, and the code that writes what follows the colon. The key
  // is a view, and the callers pass literals, which outlive it.
  struct Entry {
    std::string_view key;
    std::function<void()> body;
  };

  void indent(int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

  // Writes the entries in the order given, one to a line. Callers pass one entry or more; the
  // kind-giving key comes first for the reader's sake, as the parser takes them in any order.
  void special(int level, const std::vector<Entry>& entries) {
    out += "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      out += i ? ",\n" : "\n";
      indent(level + 1);
      text(entries[i].key);
      out += ": ";
      entries[i].body();
    }
    out += "\n";
    indent(level);
    out += "}";
  }

  void number(double d, int level) {
    // JSON has no spelling for NaN or the infinities, so they go as strings under "$double". The
    // parser compares with exactly these three names.
    if (std::isnan(d)) return special(level, {{"$double", [&] { out += "\"NaN\""; }}});
    if (std::isinf(d)) {
      return special(level, {{"$double", [&] { out += d > 0 ? "\"Infinity\"" : "\"-Infinity\""; }}});
    }
    char buf[64];
    // This form of to_chars gives the shortest text that reads back as the same double, and 64
    // characters are plenty for it. 3.0 comes out as "3" and gains ".0" below, while 1e30 comes
    // out as "1e+30" and already cannot be taken for an integer.
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";  // stays a double when read back
    out += s;
  }

  // Member names beginning with "$" gain a second one, so that they are not
  // taken for the special keys.
  void key(std::string_view k) {
    // A member "$x" prints as "$$x" and "$$x" as "$$$x". The parser takes one "$" off names that
    // begin with two, so both come back as they were.
    if (!k.empty() && k[0] == '$') {
      std::string escaped(1, '$');
      escaped.append(k);
      text(escaped);
    } else {
      text(k);
    }
  }

  // `first` belongs to the caller and is passed by reference, so members from several sources, and
  // keys written between them, share one run of commas.
  void members(const std::vector<std::pair<std::string, Value>>& m, int level, bool& first) {
    for (auto& [name, item] : m) {
      out += first ? "\n" : ",\n";
      first = false;
      indent(level + 1);
      key(name);
      out += ": ";
      value(item, level + 1);
    }
  }

  void membersObject(const std::vector<std::pair<std::string, Value>>& m, int level) {
    if (m.empty()) {
      out += "{}";
      return;
    }
    out += "{";
    bool first = true;
    members(m, level, first);
    out += "\n";
    indent(level);
    out += "}";
  }

  // Names and values are two lists that match by index. This pairs them so that sealed and dynamic
  // members can go through the same printing code.
  static std::vector<std::pair<std::string, Value>> sealedOf(const Object& o) {
    std::vector<std::pair<std::string, Value>> m;
    for (std::size_t i = 0; i < o.sealedNames().size(); ++i) m.emplace_back(o.sealedNames()[i], o.sealedValues()[i]);
    return m;
  }

  // An object with an alias shows its sealed members directly and puts dynamic ones under
  // "$dynamic". One without an alias does the reverse: dynamic members directly, sealed ones under
  // "$sealed". A plain JSON object thus stands for the common anonymous, dynamic case.
  void object(const Object& o, int level) {
    const bool anonymous = o.alias().empty();
    const bool dynamic = o.isDynamic() || !o.dynamicMembers().empty();
    out += "{";
    bool first = true;
    auto open = [&](std::string_view k) {
      out += first ? "\n" : ",\n";
      first = false;
      indent(level + 1);
      text(k);
      out += ": ";
    };
    if (!anonymous) {
      open("$alias");
      text(o.alias());
      members(sealedOf(o), level, first);
      // Written even when there are no dynamic members: the empty "{}" tells the parser that the
      // aliased object is dynamic, which it does not assume.
      if (dynamic) {
        open("$dynamic");
        membersObject(o.dynamicMembers(), level + 1);
      }
    } else {
      // Without an alias the parser assumes a dynamic object, so only the opposite has to be
      // stated.
      if (!dynamic) {
        open("$dynamic");
        out += "false";
      }
      if (!o.sealedNames().empty()) {
        open("$sealed");
        membersObject(sealedOf(o), level + 1);
      }
      members(o.dynamicMembers(), level, first);
    }
    // Nothing was written, which happens for an anonymous dynamic object with no members. Closing
    // at once gives "{}" on one line.
    if (first) {
      out += "}";
      return;
    }
    out += "\n";
    indent(level);
    out += "}";
  }

  void list(const std::vector<Value>& items, int level) {
    if (items.empty()) {
      out += "[]";
      return;
    }
    out += "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
      out += i ? ",\n" : "\n";
      indent(level + 1);
      value(items[i], level + 1);
    }
    out += "\n";
    indent(level);
    out += "]";
  }

  void array(const Array& a, int level) {
    // An array without named entries is an ordinary JSON list. Named entries have no place in one,
    // so such an array splits into "$array" and "$assoc".
    if (a.assoc.empty()) return list(a.dense, level);
    special(level, {{"$array", [&] { list(a.dense, level + 1); }},
                    {"$assoc", [&] { membersObject(a.assoc, level + 1); }}});
  }

  template <class T>
  void numbers(const char* kind, const rt::amf::NumberVector<T>& v, int level) {
    std::vector<Entry> e{{"$vector", [&] { text(kind); }}};
    if (v.fixed) e.push_back({"$fixed", [&] { out += "true"; }});
    e.push_back({"$items", [&] {
                   out += "[";
                   for (std::size_t i = 0; i < v.items.size(); ++i) {
                     if (i) out += ", ";
                     // Doubles go through number() to keep their ".0" and the spelling of NaN and
                     // the infinities. The integer kinds need neither, as "$vector" already gives
                     // their type.
                     if constexpr (std::is_same_v<T, double>) {
                       number(v.items[i], level + 1);
                     } else {
                       out += std::to_string(v.items[i]);
                     }
                   }
                   out += "]";
                 }});
    special(level, e);
  }

  void hex(std::span<const std::uint8_t> b) {
    static const char* digits = "0123456789abcdef";
    out += '"';
    for (auto c : b) {
      // High half first, two digits to a byte: 0x0A becomes "0a". No bytes at all give an empty
      // string.
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    out += '"';
  }

  // A JSON string; bytes that are not UTF-8 become U+FFFD.
  void text(std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        switch (c) {
          case '"': out += "\\\""; break;
          case '\\': out += "\\\\"; break;
          case '\n': out += "\\n"; break;
          case '\r': out += "\\r"; break;
          case '\t': out += "\\t"; break;
          default:
            if (c < 0x20) {
              char buf[8];
              std::snprintf(buf, sizeof buf, "\\u%04x", c);
              out += buf;
            } else {
              out += static_cast<char>(c);
            }
        }
        ++i;
        continue;
      }
      const std::size_t n = utf8Length(s, i);
      // One byte is replaced and the scan goes on with the next, so a broken sequence does not
      // swallow what follows: 0xC3 before "A" becomes U+FFFD and then "A".
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        changedText = true;
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
    }
    out += '"';
  }

  // The length of the well-formed UTF-8 sequence at i, or 0.
  static std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 and above would lie past U+10FFFF,
    // so neither counts as a first byte. The mask keeps the bits of the code point that the first
    // byte carries.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      cp = c & 0x07;
    } else {
      return 0;
    }
    // A sequence cut off by the end of the string is refused here, before the loop reads its
    // remaining bytes.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return 0;
      cp = cp << 6 | (b & 0x3F);
    }
    // The bit patterns were right, but the value may still be invalid. E0 80 80 is an overlong 0,
    // F4 90 80 80 gives 0x110000, past the last code point, and ED A0 80 gives the surrogate
    // 0xD800.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return 0;
    }
    return n;
  }
};

// The parts a value prints as: one per value, a shared part at each place it
// occurs. Each shared part is counted once (the count saturates), so a small
// input whose shared parts repeat without end is measured before any text
// is built.
class PartCounter {
 public:
  std::size_t count(const Value& v) {
    const auto& p = v.payload();
    switch (v.type()) {
      case Type::Array: {
        const auto& a = *std::get<std::shared_ptr<Array>>(p);
        return shared(&a, [&] { return sum(a.dense) + members(a.assoc); });
      }
      case Type::Object: {
        const auto& o = *std::get<std::shared_ptr<Object>>(p);
        return shared(&o, [&] { return sum(o.sealedValues()) + members(o.dynamicMembers()); });
      }
      case Type::VectorObject: {
        const auto& vo = *std::get<std::shared_ptr<rt::amf::VectorObject>>(p);
        return shared(&vo, [&] { return sum(vo.items); });
      }
      case Type::Dictionary: {
        const auto& d = *std::get<std::shared_ptr<rt::amf::Dictionary>>(p);
        return shared(&d, [&] {
          std::size_t n = 0;
          for (const auto& [key, item] : d.entries) n = add(n, add(count(key), count(item)));
          return n;
        });
      }
      // Strings, byte arrays and number vectors land here too and count as one part whatever their
      // length. The limit is on values, not on characters.
      default:
        return 1;
    }
  }

 private:
  // Compares before adding, so the sum itself cannot wrap. Once a count reaches SIZE_MAX it stays
  // there.
  static std::size_t add(std::size_t a, std::size_t b) { return a > SIZE_MAX - b ? SIZE_MAX : a + b; }
  // Counts the part itself plus its children and remembers the result by address, which holds
  // while the value stays alive and unchanged. With 30 arrays, each but the last holding the next
  // one twice, the counts run 1, 3, 7 and so on up to 2^30 - 1, yet each array is walked once.
  template <class Children>
  std::size_t shared(const void* part, Children children) {
    if (auto it = memo_.find(part); it != memo_.end()) return it->second;
    const std::size_t n = add(1, children());
    memo_.emplace(part, n);
    return n;
  }
  std::size_t sum(const std::vector<Value>& items) {
    std::size_t n = 0;
    for (const auto& item : items) n = add(n, count(item));
    return n;
  }
  std::size_t members(const std::vector<std::pair<std::string, Value>>& m) {
    std::size_t n = 0;
    for (const auto& [name, item] : m) n = add(n, count(item));
    return n;
  }
  std::unordered_map<const void*, std::size_t> memo_;
};

// ---- Parsing

class Parser {
 public:
  // Keeps a view, not a copy: the text has to outlive the parser.
  explicit Parser(std::string_view s) : s_(s) {}

  Value document() {
    Value v = value();
    space();
    // Without this check "1 2" would be read as 1 and the rest silently dropped.
    if (i_ != s_.size()) fail("text after the value");
    return v;
  }

 private:
  using Members = std::vector<std::pair<std::string, Value>>;

  // Works out line and column from the cursor, so they need no upkeep while parsing. Callers that
  // want to blame an earlier place move i_ back first. Columns count bytes: a two-byte character
  // moves the column by two.
  [[noreturn]] void fail(const std::string& why) const {
    std::size_t line = 1, column = 1;
    for (std::size_t k = 0; k < i_ && k < s_.size(); ++k) {
      if (s_[k] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw JsonError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + why);
  }

  void space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
  }
  // White space is skipped even when the character does not match, which leaves the cursor on the
  // next token for whoever looks next.
  bool eat(char c) {
    space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!eat(c)) fail(std::string("'") + c + "' expected");
  }
  // Compares at the cursor without skipping space, and looks no further than the word. "trueish"
  // is read as true here, and the "ish" left over fails at whatever the caller expects next.
  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  Value value() {
    // Bounds the recursion, so deep input ends in an error and not in an exhausted stack. A "$"
    // object and the list under it use up a level each. The count goes down on the normal way out;
    // after a throw the whole parse is abandoned.
    if (++depth_ > 200) fail("values nest deeper than 200 levels");
    space();
    if (i_ >= s_.size()) fail("a value expected");
    Value v;
    const char c = s_[i_];
    if (c == '{') {
      v = object();
    } else if (c == '[') {
      v = std::make_shared<Array>(list());
    } else if (c == '"') {
      v = string();
    } else if (word("true")) {
      v = true;
    } else if (word("false")) {
      v = false;
    } else if (word("null")) {
      v = Value::null();
    } else {
      v = number();
    }
    --depth_;
    return v;
  }

  std::vector<Value> list() {
    expect('[');
    std::vector<Value> items;
    if (eat(']')) return items;
    // After a comma another value has to follow, so "[1,]" fails with "a value expected".
    do {
      items.push_back(value());
    } while (eat(','));
    expect(']');
    return items;
  }

  // Members keep the order of the text, and a repeated name is kept as a second entry instead of
  // replacing the first.
  Members members() {
    expect('{');
    Members m;
    if (eat('}')) return m;
    do {
      space();
      if (i_ >= s_.size() || s_[i_] != '"') fail("a member name expected");
      std::string k = string();
      expect(':');
      m.emplace_back(std::move(k), value());
    } while (eat(','));
    expect('}');
    return m;
  }

  static std::string unescapeKey(std::string k) { return k.rfind("$$", 0) == 0 ? k.substr(1) : k; }
  // A "$" on its own is an ordinary name, and so is one that begins with "$$"; unescapeKey brings
  // the latter back to a single "$".
  static bool isSpecial(const std::string& k) { return k.size() > 1 && k[0] == '$' && k[1] != '$'; }

  // The members of a plain JSON object given under a special key.
  Members plainMembers(const Value& v, const char* what) {
    auto o = v.asObject();
    // Refuses objects that came from "$alias", "$sealed" or "$dynamic": false. Taking their
    // dynamic members would lose the rest of what they say.
    if (!o || !o->alias().empty() || !o->sealedNames().empty() || !o->isDynamic()) {
      fail(std::string(what) + " takes an object of members");
    }
    return o->dynamicMembers();
  }

  // Reads all members before deciding what the object is, because the keys may come in any order.
  // Names without a special "$" key are kept apart as `plain`, and with no special key at all they
  // become the dynamic members of an anonymous object.
  Value object() {
    const std::size_t start = i_;
    Members m = members();
    Members plain;
    std::vector<std::pair<std::string, Value>> special;
    for (auto& [k, v] : m) {
      if (isSpecial(k)) {
        special.emplace_back(k, std::move(v));
      } else {
        plain.emplace_back(unescapeKey(k), std::move(v));
      }
    }
    if (special.empty()) {
      auto o = Object::anonymous();
      o->dynamicMembers() = std::move(plain);
      return o;
    }
    // Gives the first entry of that name, or null. The pointer stays valid because `special` no
    // longer grows from here on.
    auto get = [&](std::string_view k) -> const Value* {
      for (auto& e : special)
        if (e.first == k) return &e.second;
      return nullptr;
    };
    // Checks that no foreign key is present. The first allowed name is the one quoted in the
    // message, so the key that decides the kind has to head the list.
    auto only = [&](std::initializer_list<std::string_view> allowed, bool allowPlain) {
      for (auto& e : special) {
        bool ok = false;
        for (auto a : allowed) ok = ok || e.first == a;
        if (!ok) {
          // The cursor is past the closing brace by now; moving it back makes the error point at
          // the object's start.
          i_ = start;
          fail("\"" + e.first + "\" does not belong with \"" + std::string(*allowed.begin()) + "\"");
        }
      }
      if (!allowPlain && !plain.empty()) {
        i_ = start;
        fail("\"" + plain[0].first + "\" does not belong with \"" + std::string(*allowed.begin()) + "\"");
      }
    };
    auto textOf = [&](const Value* v, const char* what) -> std::string {
      if (!v || !v->asString()) fail(std::string(what) + " takes a string");
      return *v->asString();
    };
    // A missing flag counts as false, which is why the printer can leave false ones out.
    auto flag = [&](const Value* v, const char* what) {
      if (!v) return false;
      if (!v->asBool()) fail(std::string(what) + " takes true or false");
      return *v->asBool();
    };
    auto items = [&](const Value* v, const char* what) -> std::vector<Value> {
      auto a = v ? v->asArray() : nullptr;
      if (!a || !a->assoc.empty()) fail(std::string(what) + " takes a list");
      return a->dense;
    };

    // The kinds are tried in turn and the first key found decides. Each branch then calls `only`,
    // so a mix such as "$undefined" with "$date" is an error and not a silent choice. The value
    // given to "$undefined" is not looked at.
    if (get("$undefined")) {
      only({"$undefined"}, false);
      return {};
    }
    if (auto* d = get("$double")) {
      only({"$double"}, false);
      // A number is accepted here as well as the three names the printer uses.
      if (auto n = d->asNumber()) return *n;
      const std::string t = textOf(d, "\"$double\"");
      if (t == "NaN") return std::nan("");
      if (t == "Infinity") return HUGE_VAL;
      if (t == "-Infinity") return -HUGE_VAL;
      fail("\"$double\" takes a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
    if (auto* d = get("$date")) {
      only({"$date"}, false);
      auto n = d->asNumber();
      if (!n) fail("\"$date\" takes a number of milliseconds");
      return rt::amf::Date{*n};
    }
    if (auto* x = get("$xml")) {
      only({"$xml"}, false);
      return rt::amf::Xml{textOf(x, "\"$xml\"")};
    }
    if (auto* x = get("$xmlDocument")) {
      only({"$xmlDocument"}, false);
      return rt::amf::XmlDocument{textOf(x, "\"$xmlDocument\"")};
    }
    if (auto* b = get("$bytes")) {
      only({"$bytes"}, false);
      return bytes(textOf(b, "\"$bytes\""));
    }
    if (auto* a = get("$array")) {
      only({"$array", "$assoc"}, false);
      auto arr = std::make_shared<Array>(items(a, "\"$array\""));
      if (auto* assoc = get("$assoc")) {
        for (auto& e : plainMembers(*assoc, "\"$assoc\"")) {
          // AMF3 ends the named part of an array with an empty name, so an entry called that could
          // not be told from the end.
          if (e.first.empty()) fail("an array entry needs a name");
          arr->assoc.push_back(e);
        }
      }
      return arr;
    }
    if (auto* kind = get("$vector")) {
      only({"$vector", "$type", "$fixed", "$items"}, false);
      // "$type" is passed on as it is, possibly null: the object vector insists on it and the
      // number vectors do not look at it. A missing "$items" is an error for every kind.
      return vector(textOf(kind, "\"$vector\""), get("$type"), flag(get("$fixed"), "\"$fixed\""),
                    items(get("$items"), "\"$items\""));
    }
    if (auto* entries = get("$dictionary")) {
      only({"$dictionary", "$weakKeys"}, false);
      auto d = std::make_shared<rt::amf::Dictionary>();
      d->weakKeys = flag(get("$weakKeys"), "\"$weakKeys\"");
      for (auto& pair : items(entries, "\"$dictionary\"")) {
        auto kv = pair.asArray();
        if (!kv || kv->dense.size() != 2 || !kv->assoc.empty()) fail("a dictionary entry is [key, value]");
        d->entries.emplace_back(kv->dense[0], kv->dense[1]);
      }
      return d;
    }
    // Any special key not handled above has to be one of these three. A misspelt or stray one,
    // such as "$assoc" without "$array", is reported here.
    only({"$alias", "$sealed", "$dynamic"}, true);
    const std::string alias = get("$alias") ? textOf(get("$alias"), "\"$alias\"") : "";
    Members sealed, dynamic;
    // Mirrors Printer::object: plain members are dynamic when there is no alias and sealed when
    // there is one. An empty "$alias" counts as none.
    bool isDynamic = alias.empty();
    (alias.empty() ? dynamic : sealed) = std::move(plain);
    // These follow the plain members, so an aliased object may list sealed members in both places,
    // and the order of sealed names is plain ones first.
    if (auto* s = get("$sealed")) {
      auto more = plainMembers(*s, "\"$sealed\"");
      sealed.insert(sealed.end(), more.begin(), more.end());
    }
    // Takes either a flag or an object of members, and giving members makes the object dynamic.
    // {"a": 1, "$dynamic": false} is refused because "a" would be a dynamic member.
    if (auto* d = get("$dynamic")) {
      if (auto b = d->asBool()) {
        isDynamic = *b;
        if (!isDynamic && !dynamic.empty()) fail("an object with \"$dynamic\": false has dynamic members");
      } else {
        auto more = plainMembers(*d, "\"$dynamic\"");
        dynamic.insert(dynamic.end(), more.begin(), more.end());
        isDynamic = true;
      }
    }
    auto o = Object::typed(alias, std::move(sealed), isDynamic);
    o->dynamicMembers() = std::move(dynamic);
    return o;
  }

  Value vector(const std::string& kind, const Value* type, bool fixed, const std::vector<Value>& items) {
    auto numberAt = [&](const Value& v) {
      auto n = v.asNumber();
      if (!n) fail("a number vector holds numbers");
      return *n;
    };
    // The bounds are exact as doubles, so the casts below stay in range. NaN fails because it
    // differs from its own trunc, and infinity because it is past `hi`. 3.0 is accepted for an
    // integer vector and 2.5 is not.
    auto whole = [&](const Value& v, double lo, double hi) {
      const double d = numberAt(v);
      if (d != std::trunc(d) || d < lo || d > hi) fail("a number outside the vector's type");
      return d;
    };
    if (kind == "int") {
      auto v = std::make_shared<rt::amf::VectorInt>();
      v->fixed = fixed;
      for (auto& e : items) v->items.push_back(static_cast<std::int32_t>(whole(e, -2147483648.0, 2147483647.0)));
      return v;
    }
    if (kind == "uint") {
      auto v = std::make_shared<rt::amf::VectorUInt>();
      v->fixed = fixed;
      for (auto& e : items) v->items.push_back(static_cast<std::uint32_t>(whole(e, 0, 4294967295.0)));
      return v;
    }
    if (kind == "double") {
      auto v = std::make_shared<rt::amf::VectorDouble>();
      v->fixed = fixed;
      for (auto& e : items) v->items.push_back(numberAt(e));
      return v;
    }
    if (kind == "object") {
      auto v = std::make_shared<rt::amf::VectorObject>();
      v->fixed = fixed;
      if (!type || !type->asString()) fail("an object vector takes \"$type\", its element type name");
      v->typeName = *type->asString();
      // The elements are taken as they come; they are not compared with the type name.
      v->items = items;
      return v;
    }
    fail("\"$vector\" is \"int\", \"uint\", \"double\" or \"object\"");
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  Value bytes(const std::string& hex) {
    // An even length is what lets the loop read hex[k + 1] without a check. "0aFF" gives the two
    // bytes 0x0A and 0xFF, as either case of letter is accepted.
    if (hex.size() % 2) fail("\"$bytes\" takes pairs of hex digits");
    auto digit = [&](char c) {
      const int d = hexDigit(c);
      if (d < 0) fail("\"$bytes\" takes hex digits");
      return d;
    };
    std::vector<std::uint8_t> out;
    out.reserve(hex.size() / 2);
    for (std::size_t k = 0; k < hex.size(); k += 2) {
      out.push_back(static_cast<std::uint8_t>(digit(hex[k]) << 4 | digit(hex[k + 1])));
    }
    return std::make_shared<rt::ByteArray>(std::move(out));
  }

  // Walks over the digits, fraction and exponent itself and hands from_chars just that stretch.
  // This keeps out spellings from_chars would take but JSON does not have, such as "inf" or ".5".
  Value number() {
    const std::size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ - from;
    };
    // value() sends anything it does not recognise here, so text that is no number at all gets the
    // general message, at the place where it began.
    if (digits() == 0) {
      i_ = start;
      fail("a value expected");
    }
    bool whole = true;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      whole = false;
      if (digits() == 0) fail("digits expected after '.'");
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      whole = false;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (digits() == 0) fail("digits expected in the exponent");
    }
    const std::string_view t = s_.substr(start, i_ - start);
    // The spelling decides the type: 5 becomes an integer, 5.0 and 5e0 become doubles. A whole
    // number outside AMF's integer range, or too long even for 64 bits, falls through and becomes
    // a double.
    if (whole) {
      std::int64_t n = 0;
      auto r = std::from_chars(t.data(), t.data() + t.size(), n);
      if (r.ec == std::errc() && n >= rt::amf::kIntMin && n <= rt::amf::kIntMax) {
        return static_cast<std::int32_t>(n);
      }
    }
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    // For example 1e400, which would otherwise have no value to return.
    if (r.ec == std::errc::result_out_of_range) fail("a number outside the range of doubles");
    if (r.ec != std::errc()) fail("a number expected");
    return d;
  }

  // Expects the cursor on the opening quote, which both callers have checked, and leaves it just
  // after the closing one. Bytes from 0x80 up are copied without a UTF-8 check; the printer deals
  // with malformed ones.
  std::string string() {
    ++i_;  // the opening quote
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) fail("the string does not end");
      const char c = s_[i_++];
      if (c == '"') return out;
      // The cast matters where char is signed: the bytes of non-ASCII characters would be negative
      // and be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) fail("a control character inside a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) fail("the string does not end");
      const char e = s_[i_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (!word("\\u")) fail("a lone surrogate");
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            fail("a lone surrogate");
          }
          utf8(cp, out);
          break;
        }
        default: fail("an unknown escape");
      }
    }
  }

  std::uint32_t hex4() {
    // One check for the four characters, so the loop can read them without looking for the end.
    if (i_ + 4 > s_.size()) fail("four hex digits expected");
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = hexDigit(s_[i_++]);
      if (d < 0) fail("four hex digits expected");
      v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return v;
  }

  // Expects a code point up to 0x10FFFF that is no surrogate, which the escape handling has made
  // sure of. 0xE9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
  static void utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::string_view s_;
  // The index of the next unread byte, at most s_.size(). It moves backwards only to place an
  // error message.
  std::size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

std::string toJson(const Value& v, bool& changedText, const JsonOptions& options) {
  // Measured before any text exists, because repeated shared parts can make the text vastly larger
  // than the value is in memory. Exactly options.maxValues parts still print.
  const std::size_t parts = PartCounter().count(v);
  if (parts > options.maxValues) {
    throw JsonError(
        "the value has " +
        (parts == SIZE_MAX ? "more than " + std::to_string(SIZE_MAX - 1) : std::to_string(parts)) +
        " parts once its shared parts are repeated, more than the " + std::to_string(options.maxValues) +
        " that print; it is too large to print");
  }
  Printer p;
  p.value(v, 0);
  p.out += '\n';
  // Written after printing succeeded; when JsonError is thrown the caller's variable keeps its old
  // value.
  changedText = p.changedText;
  // p.out is a member and not a local variable, so without the move the whole text would be
  // copied.
  return std::move(p.out);
}

// The text is needed for the length of this call alone: names and strings are copied out of it as
// they are read.
Value fromJson(std::string_view text) { return Parser(text).document(); }

}  // namespace amf3tool
