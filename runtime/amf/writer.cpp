/*
 * Serialises a value tree into AMF3 bytes, appended to one growing buffer. writeValue picks a
 * branch by type, writes the marker byte, and then emits either a back reference or the whole
 * body, calling itself for nested values. Strings, objects and traits each have a table whose
 * indexes a reader rebuilds by counting as it goes, so the order of table entries must match the
 * order of the bytes exactly. For containers the sequence is marker, beginInline, Nest, then body.
 */
#include <bit>
#include <cstring>

#include "runtime/amf/amf.h"

namespace rt::amf {

namespace {
// Counts are later narrowed to 32 bits and shifted left to make room for flag bits, so an
// oversized one must throw here rather than lose its high bits.
void checkCount(std::size_t n, const char* what) {
  if (n > static_cast<std::size_t>(kIntMax)) {
    throw EncodeError(std::string(what) + " of " + std::to_string(n) + " is too long for AMF3");
  }
}
}  // namespace

Writer::Writer(const Registry& registry, std::size_t maxDepth)
    : registry_(registry), maxDepth_(maxDepth) {}

Writer::Nest::Nest(Writer& w) : w_(w) {
  // A level equal to the limit still passes: with maxDepth 2, the third nested level throws. This
  // stops deep input before it can exhaust the call stack.
  if (++w_.depth_ > w_.maxDepth_) {
    throw EncodeError("values nest deeper than " + std::to_string(w_.maxDepth_) + " levels");
  }
}

// Writes seven bits per byte, highest group first, with the top bit set on every byte but the
// last. 300 (0x12C) becomes 82 2C: 300 >> 7 is 2, and the low seven bits are 0x2C.
void Writer::u29(std::uint32_t v) {
  if (v < 0x80) {
    u8(static_cast<std::uint8_t>(v));
  } else if (v < 0x4000) {
    u8(static_cast<std::uint8_t>(v >> 7 | 0x80));
    u8(static_cast<std::uint8_t>(v & 0x7F));
  } else if (v < 0x200000) {
    u8(static_cast<std::uint8_t>(v >> 14 | 0x80));
    u8(static_cast<std::uint8_t>((v >> 7 & 0x7F) | 0x80));
    u8(static_cast<std::uint8_t>(v & 0x7F));
  } else {
    // In the four-byte form the last byte carries eight bits, giving 7+7+7+8 = 29, which is why
    // the shifts are 22, 15 and 8 instead of multiples of seven. 0x200000 becomes 80 C0 80 00.
    u8(static_cast<std::uint8_t>((v >> 22 & 0x7F) | 0x80));
    u8(static_cast<std::uint8_t>((v >> 15 & 0x7F) | 0x80));
    u8(static_cast<std::uint8_t>((v >> 8 & 0x7F) | 0x80));
    u8(static_cast<std::uint8_t>(v & 0xFF));
  }
}

void Writer::be32(std::uint32_t v) {
  // AMF3 numbers are big-endian, so a little-endian host swaps first. The memcpy avoids an
  // unaligned store into the byte buffer.
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  const auto n = out_.size();
  out_.resize(n + 4);
  std::memcpy(out_.data() + n, &v, 4);
}

void Writer::f64(double d) {
  auto v = std::bit_cast<std::uint64_t>(d);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  const auto n = out_.size();
  out_.resize(n + 8);
  std::memcpy(out_.data() + n, &v, 8);
}

void Writer::writeInt(std::int64_t v) {
  if (v >= kIntMin && v <= kIntMax) {
    u8(0x04);
    // The mask keeps the low 29 bits of the two's complement form, so -1 becomes 0x1FFFFFFF and is
    // written as FF FF FF FF. Integers outside the range go out as doubles.
    u29(static_cast<std::uint32_t>(v) & 0x1FFFFFFFu);
  } else {
    writeDouble(static_cast<double>(v));
  }
}

void Writer::writeDouble(double d) {
  u8(0x05);
  f64(d);
}

void Writer::writeString(std::string_view s) {
  u8(0x06);
  stringBody(s);
}

void Writer::stringBody(std::string_view s) {
  if (s.empty()) {
    u8(0x01);  // never enters the table
    return;
  }
  checkCount(s.size(), "a string");
  // The low bit tells the two forms apart: 0 for a table index, 1 for a length. The first "ab" is
  // written as 05 and its two bytes; if it took index 0, the next "ab" is the single byte 00.
  auto it = strings_.find(s);
  if (it != strings_.end()) {
    u29(it->second << 1);
    return;
  }
  const auto index = static_cast<std::uint32_t>(strings_.size());
  strings_.emplace(std::string(s), index);
  u29(static_cast<std::uint32_t>(s.size()) << 1 | 1);
  out_.insert(out_.end(), s.begin(), s.end());
}

// Returns true when the caller must write the body, false when a reference was written instead.
// The kind is part of the key because two objects of different types can share an address, such as
// a struct and its first member. Registering before the body is written lets a container that
// holds itself end in a reference.
bool Writer::beginInline(const void* identity, TypeKey kind) {
  if (identity) {
    auto [it, fresh] = objects_.emplace(ObjectKey(identity, kind), objectCount_);
    if (!fresh) {
      u29(it->second << 1);
      return false;
    }
  }
  // Values without an identity use up an index too; otherwise later references would point at the
  // wrong object.
  ++objectCount_;
  return true;
}

// Looks up the key pointer first, which is cheap, then the content. A null key skips the pointer
// table.
void Writer::writeTraits(const void* key, std::string_view alias,
                         const std::vector<std::string>& names, bool dynamic) {
  if (key) {
    auto it = traitsByPtr_.find(key);
    if (it != traitsByPtr_.end()) {
      u29(it->second << 2 | 1);
      return;
    }
  }
  // Equal traits held in different places still share one definition.
  std::string content(alias);
  // The flag belongs to the content, since sealed and dynamic classes with the same alias and
  // names need separate definitions.
  content.push_back(dynamic ? '\1' : '\0');
  for (auto& n : names) {
    content.push_back('\0');
    content += n;
  }
  auto [it, fresh] = traitsByKey_.emplace(std::move(content), traitCount_);
  if (key) traitsByPtr_.emplace(key, it->second);
  if (!fresh) {
    u29(it->second << 2 | 1);
    return;
  }
  ++traitCount_;
  checkCount(names.size() << 4, "a class with sealed members");
  // Two sealed names on a dynamic class give 2 << 4 | 8 | 3 = 43. A traits reference ends in the
  // bits 01 instead, so index 3 is written as 13.
  u29(static_cast<std::uint32_t>(names.size()) << 4 | (dynamic ? 8u : 0u) | 3u);
  stringBody(alias);
  for (auto& n : names) stringBody(n);
}

void Writer::writeBytes(std::span<const std::uint8_t> bytes, const void* identity) {
  u8(0x0C);
  if (!beginInline(identity, typeKey<rt::ByteArray>())) return;
  checkCount(bytes.size(), "a byte array");
  u29(static_cast<std::uint32_t>(bytes.size()) << 1 | 1);
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void Writer::writeRecord(const void* record, const ClassBinding& binding, bool shared) {
  u8(0x0A);
  if (!beginInline(shared ? record : nullptr, binding.type())) return;
  Nest nest(*this);
  writeTraits(&binding, binding.alias(), binding.memberNames(), false);
  // Values carry no names, so members must be written in the same order as the names in the
  // traits.
  for (auto& m : binding.members()) m->write(*this, record);
}

namespace {
template <class T>
void writeNumbers(Writer& w, std::uint8_t marker, const std::shared_ptr<NumberVector<T>>& v) {
  w.u8(marker);
  if (!w.beginInline(v.get(), typeKey<NumberVector<T>>())) return;
  checkCount(v->items.size(), "a vector");
  w.u29(static_cast<std::uint32_t>(v->items.size()) << 1 | 1);
  w.u8(v->fixed ? 1 : 0);
  for (auto x : v->items) {
    if constexpr (std::is_same_v<T, double>) {
      w.f64(x);
    } else {
      w.be32(static_cast<std::uint32_t>(x));
    }
  }
}

void writeText(Writer& w, std::uint8_t marker, const std::string& text) {
  w.u8(marker);
  // The result can be ignored: a null identity means the text is written in full each time, yet it
  // still takes an object index.
  w.beginInline(nullptr);
  checkCount(text.size(), "an XML text");
  w.u29(static_cast<std::uint32_t>(text.size()) << 1 | 1);
  w.bytes().insert(w.bytes().end(), text.begin(), text.end());
}
}  // namespace

void Writer::writeValue(const Value& v) {
  const auto& p = v.payload();
  switch (v.type()) {
    case Type::Undefined: return writeUndefined();
    case Type::Null: return writeNull();
    case Type::Boolean: return writeBool(std::get<bool>(p));
    case Type::Integer: return writeInt(std::get<std::int32_t>(p));
    case Type::Double: return writeDouble(std::get<double>(p));
    case Type::String: return writeString(std::get<std::string>(p));
    case Type::XmlDocument: return writeText(*this, 0x07, std::get<XmlDocument>(p).text);
    case Type::Xml: return writeText(*this, 0x0B, std::get<Xml>(p).text);
    case Type::Date:
      u8(0x08);
      beginInline(nullptr);
      u29(1);
      return f64(std::get<Date>(p).ms);
    case Type::Array: {
      const auto& a = std::get<std::shared_ptr<Array>>(p);
      u8(0x09);
      if (!beginInline(a.get(), typeKey<Array>())) return;
      Nest nest(*this);
      checkCount(a->dense.size(), "an array");
      u29(static_cast<std::uint32_t>(a->dense.size()) << 1 | 1);
      for (auto& [key, item] : a->assoc) {
        // The empty string ends the list of named entries, so an empty key would cut the list
        // short for a reader.
        if (key.empty()) throw EncodeError("an array entry has an empty name");
        stringBody(key);
        writeValue(item);
      }
      stringBody("");
      for (auto& item : a->dense) writeValue(item);
      return;
    }
    case Type::Object: {
      const auto& o = std::get<std::shared_ptr<Object>>(p);
      u8(0x0A);
      if (!beginInline(o.get(), typeKey<Object>())) return;
      Nest nest(*this);
      const bool dynamic = o->isDynamic() || !o->dynamicMembers().empty();
      // An object whose traits are sealed but which holds dynamic members is written as dynamic.
      // Its traits pointer is then withheld, because caching the changed definition under it would
      // give other objects with those traits the wrong one.
      writeTraits(dynamic == o->isDynamic() ? o->traits().get() : nullptr, o->alias(),
                  o->sealedNames(), dynamic);
      for (auto& item : o->sealedValues()) writeValue(item);
      if (dynamic) {
        for (auto& [name, item] : o->dynamicMembers()) {
          if (name.empty()) throw EncodeError("a dynamic member has an empty name");
          stringBody(name);
          writeValue(item);
        }
        stringBody("");
      }
      return;
    }
    case Type::ByteArray: {
      const auto& b = std::get<std::shared_ptr<rt::ByteArray>>(p);
      return writeBytes(b->span(), b.get());
    }
    case Type::VectorInt: return writeNumbers(*this, 0x0D, std::get<std::shared_ptr<VectorInt>>(p));
    case Type::VectorUInt: return writeNumbers(*this, 0x0E, std::get<std::shared_ptr<VectorUInt>>(p));
    case Type::VectorDouble: return writeNumbers(*this, 0x0F, std::get<std::shared_ptr<VectorDouble>>(p));
    case Type::VectorObject: {
      const auto& vo = std::get<std::shared_ptr<VectorObject>>(p);
      u8(0x10);
      if (!beginInline(vo.get(), typeKey<VectorObject>())) return;
      Nest nest(*this);
      checkCount(vo->items.size(), "a vector");
      u29(static_cast<std::uint32_t>(vo->items.size()) << 1 | 1);
      u8(vo->fixed ? 1 : 0);
      stringBody(vo->typeName);
      for (auto& item : vo->items) writeValue(item);
      return;
    }
    case Type::Dictionary: {
      const auto& d = std::get<std::shared_ptr<Dictionary>>(p);
      u8(0x11);
      if (!beginInline(d.get(), typeKey<Dictionary>())) return;
      Nest nest(*this);
      checkCount(d->entries.size(), "a dictionary");
      u29(static_cast<std::uint32_t>(d->entries.size()) << 1 | 1);
      u8(d->weakKeys ? 1 : 0);
      for (auto& [key, item] : d->entries) {
        writeValue(key);
        writeValue(item);
      }
      return;
    }
    case Type::Record: {
      const auto& r = std::get<Record>(p);
      return writeRecord(r.ptr.get(), *r.binding, true);
    }
  }
}

std::vector<std::uint8_t> encode(const Value& value, const Registry* registry) {
  // A new Writer per call starts with empty tables, so references never reach outside this one
  // result.
  Writer w(registry ? *registry : rt::amf::registry());
  w.writeValue(value);
  return w.take();
}

}  // namespace rt::amf
