#pragma once
// AMF3: reading and writing whole values, generic or bound to C++ records
// through the class-alias registry (record.h).
//
//   auto clip = rt::amf::decodeAs<VrimClip>(bytes, {.source = path});
//   if (!clip) return nullptr;            // traced: "[amf.decode] path: byte 812: ..."
//   std::vector<std::uint8_t> out = rt::amf::encode(*clip);
//
// Input is outside data: every length, index and reference is checked, the
// nesting depth and the memory a value may take are bounded, and a failure
// gives an error with the byte offset, never a partial value. Object graphs
// that refer back into themselves (cycles) are refused: the value model is a
// tree whose branches may be shared.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/amf/record.h"
#include "runtime/amf/value.h"
#include "runtime/core/byte_array.h"

namespace rt::amf {

struct Limits {
  // Nesting of arrays, objects, vectors and dictionaries.
  std::size_t maxDepth = 128;
  // Memory the decoded value may take, copies made through references included.
  std::size_t maxBytes = std::size_t{512} << 20;
};

struct DecodeOptions {
  // Names the input in traces and errors (a file path); may be empty.
  std::string_view source;
  Limits limits;
  // The registry that binds aliases; null means the program's registry().
  const Registry* registry = nullptr;
  // False: no trace line on failure (the caller reports it).
  bool trace = true;
};

struct DecodeError {
  std::size_t offset = 0;  // the byte where reading failed
  std::string message;
  // "byte 812: a string of 99999 bytes passes the end (12 left)"
  std::string text() const;
};

// A decoded value, or the reason there is none.
template <class T>
class Decoded {
 public:
  Decoded(T value) : v_(std::move(value)) {}
  Decoded(DecodeError error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const DecodeError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, DecodeError> v_;
};

// Reads one value from the start of the bytes (bytes after it are ignored).
// Objects whose alias is registered become records; others stay generic.
Decoded<Value> decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});
// Reads one value at the array's position; the position moves past the value
// on success only.
Decoded<Value> decode(rt::ByteArray& bytes, const DecodeOptions& options = {});

// Reads one value that must be a record bound to T.
template <class T>
Decoded<std::shared_ptr<T>> decodeAs(std::span<const std::uint8_t> bytes,
                                     const DecodeOptions& options = {});

// Writes one value. Throws EncodeError for a value AMF3 cannot carry (a
// record type without an alias, a string longer than 2^28 - 1 bytes, an
// empty member name, nesting deeper than 256).
std::vector<std::uint8_t> encode(const Value& value, const Registry* registry = nullptr);
// Writes a record of a registered type (by value or shared pointer).
template <class T>
std::vector<std::uint8_t> encodeRecord(const T& record, const Registry* registry = nullptr) {
  Writer w(registry ? *registry : rt::amf::registry());
  w.write(record);
  return w.take();
}

namespace detail {
DecodeError wrongRoot(const Value& v, TypeKey want, const DecodeOptions& options);
}

template <class T>
Decoded<std::shared_ptr<T>> decodeAs(std::span<const std::uint8_t> bytes,
                                     const DecodeOptions& options) {
  auto v = decode(bytes, options);
  if (!v) return v.error();
  if (auto r = v->template as<T>()) return r;
  return detail::wrongRoot(*v, typeKey<T>(), options);
}

}  // namespace rt::amf
