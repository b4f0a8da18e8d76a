#pragma once
// The generic AMF3 value model: what a value is when no C++ record is bound to
// its alias. Reference kinds (objects, arrays, vectors, byte arrays,
// dictionaries, records) are held by shared pointer: two members that named
// one object in the input hold the same pointer, and the writer writes the
// second one as an object reference.
//
//   auto root = rt::amf::Object::anonymous();
//   auto slots = std::make_shared<rt::amf::Array>();
//   slots->set(1, rt::amf::Value::null());      // a hole at 0: "1" goes to the associative part
//   root->set("saveSlots", slots);
//   int n = root->get("count").asInt().value_or(0);
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/byte_array.h"

namespace rt::amf {

class Array;
class Object;
class Dictionary;
class ClassBinding;
struct VectorObject;

struct Undefined {
  friend bool operator==(Undefined, Undefined) { return true; }
};
struct Null {
  friend bool operator==(Null, Null) { return true; }
};
// Milliseconds since 1970-01-01 UTC.
struct Date {
  double ms = 0;
};
// Marker 0x07, the legacy XML document, kept as its text.
struct XmlDocument {
  std::string text;
};
// Marker 0x0B, XML, kept as its text.
struct Xml {
  std::string text;
};

template <class T>
struct NumberVector {
  bool fixed = false;
  std::vector<T> items;
};
using VectorInt = NumberVector<std::int32_t>;
using VectorUInt = NumberVector<std::uint32_t>;
using VectorDouble = NumberVector<double>;

// Identifies a C++ type without RTTI.
using TypeKey = const void*;
template <class T>
TypeKey typeKey() {
  static const char key = 0;
  return &key;
}

// A C++ record built through the class-alias registry (see record.h).
// Bindings live for the whole program, so a record may outlive its registry.
struct Record {
  std::shared_ptr<void> ptr;
  const ClassBinding* binding = nullptr;
  TypeKey type = nullptr;
};

// In the order of the variant below. (Older GCC takes the scoped
// enumerators for shadows of the vector aliases above.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class Type : std::uint8_t {
  Undefined,
  Null,
  Boolean,
  Integer,
  Double,
  String,
  XmlDocument,
  Date,
  Array,
  Object,
  Xml,
  ByteArray,
  VectorInt,
  VectorUInt,
  VectorDouble,
  VectorObject,
  Dictionary,
  Record,
};
#pragma GCC diagnostic pop
const char* typeName(Type t);
// With its article: "an integer", "a string".
std::string typePhrase(Type t);

// The 29-bit signed range AMF3 integers carry; other integers travel as doubles.
inline constexpr std::int32_t kIntMin = -(1 << 28);
inline constexpr std::int32_t kIntMax = (1 << 28) - 1;

class Value {
 public:
  using Payload =
      std::variant<Undefined, Null, bool, std::int32_t, double, std::string, XmlDocument, Date,
                   std::shared_ptr<Array>, std::shared_ptr<Object>, Xml,
                   std::shared_ptr<rt::ByteArray>, std::shared_ptr<VectorInt>,
                   std::shared_ptr<VectorUInt>, std::shared_ptr<VectorDouble>,
                   std::shared_ptr<VectorObject>, std::shared_ptr<Dictionary>, Record>;

  Value() = default;  // undefined
  static Value null() { return Value(Null{}); }
  Value(Undefined) {}
  Value(Null n) : p_(n) {}
  Value(bool b) : p_(b) {}
  // An integer kind when it fits 32 bits, else a double.
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Value(I i) {
    if (std::in_range<std::int32_t>(i)) {
      p_ = static_cast<std::int32_t>(i);
    } else {
      p_ = static_cast<double>(i);
    }
  }
  Value(double d) : p_(d) {}
  Value(const char* s) : p_(std::string(s)) {}
  Value(std::string s) : p_(std::move(s)) {}
  Value(std::string_view s) : p_(std::string(s)) {}
  Value(XmlDocument x) : p_(std::move(x)) {}
  Value(Date d) : p_(d) {}
  Value(Xml x) : p_(std::move(x)) {}
  // A null pointer gives the null value.
  Value(std::shared_ptr<Array> a) { setPtr(std::move(a)); }
  Value(std::shared_ptr<Object> o) { setPtr(std::move(o)); }
  Value(std::shared_ptr<rt::ByteArray> b) { setPtr(std::move(b)); }
  Value(std::shared_ptr<VectorInt> v) { setPtr(std::move(v)); }
  Value(std::shared_ptr<VectorUInt> v) { setPtr(std::move(v)); }
  Value(std::shared_ptr<VectorDouble> v) { setPtr(std::move(v)); }
  Value(std::shared_ptr<VectorObject> v) { setPtr(std::move(v)); }
  Value(std::shared_ptr<Dictionary> d) { setPtr(std::move(d)); }
  Value(Record r) {
    if (r.ptr) p_.emplace<Record>(std::move(r)); else p_ = Null{};
  }

  Type type() const { return static_cast<Type>(p_.index()); }
  bool isUndefined() const { return type() == Type::Undefined; }
  bool isNull() const { return type() == Type::Null; }
  // Undefined or null: "no value".
  bool isNullish() const { return type() <= Type::Null; }

  // Reads of one kind; empty when the value is of another kind.
  std::optional<bool> asBool() const {
    if (auto* b = std::get_if<bool>(&p_)) return *b;
    return std::nullopt;
  }
  // An integer, or a double that holds an integer of the 32-bit range.
  std::optional<std::int32_t> asInt() const {
    if (auto* i = std::get_if<std::int32_t>(&p_)) return *i;
    if (auto* d = std::get_if<double>(&p_)) return intFromDouble(*d);
    return std::nullopt;
  }
  // An integer or a double.
  std::optional<double> asNumber() const {
    if (auto* i = std::get_if<std::int32_t>(&p_)) return *i;
    if (auto* d = std::get_if<double>(&p_)) return *d;
    return std::nullopt;
  }
  // Strings only (not XML).
  const std::string* asString() const { return std::get_if<std::string>(&p_); }
  std::shared_ptr<Object> asObject() const { return getPtr<Object>(); }
  std::shared_ptr<Array> asArray() const { return getPtr<Array>(); }
  std::shared_ptr<rt::ByteArray> asByteArray() const { return getPtr<rt::ByteArray>(); }
  std::shared_ptr<Dictionary> asDictionary() const { return getPtr<Dictionary>(); }
  std::shared_ptr<VectorObject> asVectorObject() const { return getPtr<VectorObject>(); }
  const Record* asRecord() const { return std::get_if<Record>(&p_); }
  // The record, when this value is a record bound to T; else null.
  template <class T>
  std::shared_ptr<T> as() const;

  const Payload& payload() const { return p_; }
  Payload& payload() { return p_; }

  // Deep equality of generic values (records compare by identity). Doubles
  // compare by value, with NaN equal to NaN and 0 unequal to -0.
  friend bool operator==(const Value& a, const Value& b);

 private:
  static std::optional<std::int32_t> intFromDouble(double d) {
    // Integral and within range (NaN fails both comparisons).
    if (d >= -2147483648.0 && d <= 2147483647.0 && static_cast<double>(static_cast<std::int32_t>(d)) == d) {
      return static_cast<std::int32_t>(d);
    }
    return std::nullopt;
  }
  template <class T>
  void setPtr(std::shared_ptr<T>&& p) {
    if (p) p_.emplace<std::shared_ptr<T>>(std::move(p)); else p_ = Null{};
  }
  template <class T>
  std::shared_ptr<T> getPtr() const {
    auto* p = std::get_if<std::shared_ptr<T>>(&p_);
    return p ? *p : nullptr;
  }
  Payload p_;
};

template <class T>
std::shared_ptr<T> Value::as() const {
  auto* r = std::get_if<Record>(&p_);
  if (!r || r->type != typeKey<T>()) return nullptr;
  return std::static_pointer_cast<T>(r->ptr);
}

// The class of an object: its alias ("" for an anonymous object), the names of
// its sealed members in order, and whether it carries dynamic members.
struct Traits {
  std::string alias;
  std::vector<std::string> sealed;
  bool dynamic = false;
};

class Object {
 public:
  explicit Object(std::shared_ptr<const Traits> traits);
  // For readers: the sealed values are left empty (reserved) for the caller
  // to push in order, one per sealed name.
  struct Unfilled {};
  Object(std::shared_ptr<const Traits> traits, Unfilled);
  // An anonymous dynamic object, without members.
  static std::shared_ptr<Object> anonymous();
  // A typed object with sealed members in this order.
  static std::shared_ptr<Object> typed(std::string alias,
                                       std::vector<std::pair<std::string, Value>> sealed,
                                       bool dynamic = false);

  const std::string& alias() const { return traits_->alias; }
  bool isDynamic() const { return traits_->dynamic; }
  const std::shared_ptr<const Traits>& traits() const { return traits_; }
  const std::vector<std::string>& sealedNames() const { return traits_->sealed; }
  std::vector<Value>& sealedValues() { return sealed_; }
  const std::vector<Value>& sealedValues() const { return sealed_; }
  // In the order they were read or set. Input may repeat a name; the later wins.
  std::vector<std::pair<std::string, Value>>& dynamicMembers() { return dynamic_; }
  const std::vector<std::pair<std::string, Value>>& dynamicMembers() const { return dynamic_; }

  // A sealed or dynamic member; undefined when there is none.
  const Value& get(std::string_view name) const;
  bool has(std::string_view name) const;
  // Sets a sealed member, or else a dynamic one (replacing one of the same
  // name; the object becomes dynamic if it was not).
  void set(std::string_view name, Value v);
  // Removes a dynamic member; false when there was none.
  bool remove(std::string_view name);

 private:
  std::shared_ptr<const Traits> traits_;
  std::vector<Value> sealed_;
  std::vector<std::pair<std::string, Value>> dynamic_;
};

// An array: a dense part from index 0 and an associative part of named
// entries. An array with holes keeps its elements after the first hole in
// the associative part under their decimal index ("16"), as the format does.
class Array {
 public:
  std::vector<Value> dense;
  std::vector<std::pair<std::string, Value>> assoc;

  Array() = default;
  explicit Array(std::vector<Value> d) : dense(std::move(d)) {}

  // One past the highest index present (dense or a decimal key).
  std::size_t length() const;
  // The element at an index; undefined for a hole.
  const Value& at(std::size_t index) const;
  // Sets an element. The dense part grows while indexes stay contiguous;
  // other indexes go to the associative part.
  void set(std::size_t index, Value v);
  void push(Value v) { set(dense.size(), std::move(v)); }
  // An associative entry (or a dense element named by its decimal index).
  const Value& getKey(std::string_view key) const;
  void setKey(std::string_view key, Value v);
};

struct VectorObject {
  bool fixed = false;
  std::string typeName;  // an alias, "String", "*", ...
  std::vector<Value> items;
};

class Dictionary {
 public:
  bool weakKeys = false;
  std::vector<std::pair<Value, Value>> entries;

  // Keys match by value for numbers and text, by identity for objects.
  const Value& get(const Value& key) const;
  void set(Value key, Value v);
};

// The decimal index a key names ("0", "17"; not "017" or "-1"), if any.
std::optional<std::size_t> indexFromKey(std::string_view key);

}  // namespace rt::amf
