#pragma once
// The class-alias registry: an alias names a C++ record whose members are
// bound by name, in declaration order.
//
//   struct VrimLayer { int libraryID = 0; std::string instanceName;
//                      bool referencable = true; rt::Matrix matrix; ... };
//
//   rt::amf::registry().add<VrimLayer>("com.ashgrove.vrim.data.VrimLayer", {
//       {"libraryID", &VrimLayer::libraryID},
//       {"instanceName", &VrimLayer::instanceName},
//       {"referencable", &VrimLayer::referencable},
//       {"matrix", &VrimLayer::matrix},      // a registered record, held by value
//       ...});
//
// Member types: bool, int32_t, uint32_t, double, std::string, rt::amf::Value
// (anything, kept generic), a registered record by value or as
// std::shared_ptr (null allowed; a value read twice through a reference
// stays one shared record), std::shared_ptr<rt::amf::Object> / <Array>,
// rt::ByteArray or std::shared_ptr<rt::ByteArray>, std::optional of any of
// these (null reads as none), std::vector of any of these, and std::map /
// std::unordered_map from std::string to any of these.
//
// Reading is lenient, member by member: a missing member keeps its default,
// an unknown member is ignored, an integer fits a real member and an integral
// double an integer member. A value of another shape (a string in an int
// member, a record of another class in a record member) also leaves the
// default, and each such member is traced once per decode.
//
// Writing: the record's alias and its members in declaration order. Vectors
// of int32, uint32 and double become the typed vectors; vectors of records,
// strings and byte arrays become object vectors named after the element's
// alias ("String" for text); other vectors, or any vector declared with
// Wire::Array, become dense arrays. String maps become dictionaries, or
// anonymous objects when declared with Wire::Object.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/amf/value.h"
#include "runtime/core/number_format.h"

namespace rt::amf {

class Binder;
class Writer;
class ClassBinding;

// How a member is written; reading accepts every form.
enum class Wire {
  Default,
  Array,   // a vector member is written as a dense array (0x09)
  Object,  // a string map is written as an anonymous dynamic object (0x0A)
};

class MemberBase {
 public:
  MemberBase(std::string name, Wire wire) : name_(std::move(name)), wire_(wire) {}
  virtual ~MemberBase() = default;
  MemberBase(const MemberBase&) = delete;
  MemberBase& operator=(const MemberBase&) = delete;

  const std::string& name() const { return name_; }
  Wire wire() const { return wire_; }
  virtual void read(Binder& b, const ClassBinding& owner, void* record, const Value& v) const = 0;
  virtual void write(Writer& w, const void* record) const = 0;
  // For a registered record held by value: its type and the field's address,
  // so that the reader can read it in place. Null otherwise.
  TypeKey recordByValue() const { return byValue_; }
  virtual void* address(void* record) const = 0;
  // A number straight from the reader (an AMF3 integer when `integer`).
  // False when the member is not a number; the reader then passes a Value.
  virtual bool readNumber(Binder& b, const ClassBinding& owner, void* record, double d,
                          bool integer) const = 0;

 protected:
  TypeKey byValue_ = nullptr;

 private:
  std::string name_;
  Wire wire_;
};

template <class T>
struct Codec;

template <class C, class B, class F>
class MemberOf final : public MemberBase {
 public:
  MemberOf(std::string name, F B::*member, Wire wire) : MemberBase(std::move(name), wire), member_(member) {
    if constexpr (requires { Codec<F>::kRecordByValue; }) byValue_ = typeKey<F>();
  }
  void read(Binder& b, const ClassBinding& owner, void* record, const Value& v) const override;
  void write(Writer& w, const void* record) const override;
  void* address(void* record) const override { return &(static_cast<C*>(record)->*member_); }
  bool readNumber(Binder& b, const ClassBinding& owner, void* record, double d, bool integer) const override;

 private:
  F B::*member_;
};

// One entry of a member list: {"name", &Record::field} or
// {"name", &Record::field, Wire::Array}.
template <class C>
class Field {
 public:
  template <class B, class F>
  requires std::is_base_of_v<B, C> Field(std::string_view name, F B::*member, Wire wire = Wire::Default)
      : impl(std::make_shared<MemberOf<C, B, F>>(std::string(name), member, wire)) {}
  std::shared_ptr<const MemberBase> impl;
};

class ClassBinding {
 public:
  ClassBinding(std::string alias, TypeKey type, std::string typeName, std::size_t size,
               std::shared_ptr<void> (*factory)(), std::shared_ptr<void> (*copier)(const void*),
               void (*resetter)(void*), std::vector<std::shared_ptr<const MemberBase>> members);

  const std::string& alias() const { return alias_; }
  TypeKey type() const { return type_; }
  // The C++ type's name, for messages.
  const std::string& typeName() const { return typeName_; }
  // sizeof the record.
  std::size_t size() const { return size_; }
  const std::vector<std::shared_ptr<const MemberBase>>& members() const { return members_; }
  const std::vector<std::string>& memberNames() const { return names_; }
  // The member of that name, or null.
  const MemberBase* member(std::string_view name) const;
  std::shared_ptr<void> make() const { return make_(); }
  // A new record that is a copy of this one.
  std::shared_ptr<void> copy(const void* record) const { return copy_(record); }
  // Sets a record to a default-constructed one.
  void reset(void* record) const { reset_(record); }

 private:
  std::string alias_;
  TypeKey type_;
  std::string typeName_;
  std::size_t size_;
  std::shared_ptr<void> (*make_)();
  std::shared_ptr<void> (*copy_)(const void*);
  void (*reset_)(void*);
  std::vector<std::shared_ptr<const MemberBase>> members_;
  std::vector<std::string> names_;
  std::unordered_map<std::string_view, const MemberBase*> byName_;
};

class Registry {
 public:
  // Binds an alias to a record type. An alias that is registered already
  // keeps its first binding: the call changes nothing and returns false.
  // A type registered under several aliases reads under each and is written
  // under the first.
  template <class T>
  bool add(std::string_view alias, std::initializer_list<Field<T>> members);
  // An alias for a kind of value that is not a record, such as the runtime's
  // byte array: it names the element type of object vectors of that kind.
  // Objects that carry it read as generic objects.
  template <class T>
  bool addTypeName(std::string_view alias) {
    return addName(alias, typeKey<T>());
  }

  // The record bound to an alias, or null.
  const ClassBinding* find(std::string_view alias) const;
  // The record binding of a C++ type (its first alias), or null.
  const ClassBinding* bindingOf(TypeKey type) const;
  // The alias of a type: a record's first alias or a type name; null if none.
  const std::string* aliasOf(TypeKey type) const;
  bool contains(std::string_view alias) const;
  bool empty() const { return byAlias_.empty(); }
  void clear();

 private:
  // Takes a binding for the rest of the program.
  bool addBinding(std::unique_ptr<const ClassBinding> b);
  bool addName(std::string_view alias, TypeKey type);

  std::map<std::string, const ClassBinding*, std::less<>> byAlias_;
  std::map<std::string, TypeKey, std::less<>> names_;
  std::unordered_map<TypeKey, const ClassBinding*> byType_;
  std::unordered_map<TypeKey, std::string> aliasByType_;
};

// The program's registry. Tests clear it.
Registry& registry();

template <class T>
bool Registry::add(std::string_view alias, std::initializer_list<Field<T>> members) {
  static_assert(
      std::is_default_constructible_v<T> && std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>,
      "a record is default-constructible and copyable");
  if (contains(alias)) return false;
  std::vector<std::shared_ptr<const MemberBase>> list;
  list.reserve(members.size());
  for (auto& f : members) list.push_back(f.impl);
  return addBinding(std::make_unique<const ClassBinding>(
      std::string(alias), typeKey<T>(), typeid(T).name(), sizeof(T),
      +[]() -> std::shared_ptr<void> { return std::make_shared<T>(); },
      +[](const void* p) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(p)); },
      +[](void* p) { *static_cast<T*>(p) = T{}; }, std::move(list)));
}

// ---- Binding values to members while decoding.

class Binder {
 public:
  // `source` names the input in traces.
  Binder(std::size_t maxBytes, std::string_view source) : maxBytes_(maxBytes), source_(source) {}

  // Counts memory the value takes; past the limit the decode fails
  // (charge throws LimitError, tryCharge returns false).
  bool tryCharge(std::size_t bytes) {
    used_ += bytes;
    return used_ <= maxBytes_;
  }
  void charge(std::size_t bytes);
  std::size_t maxBytes() const { return maxBytes_; }
  // An element of a container that does not fit its type (it keeps the default).
  void looseElement() { ++loose_; }

  template <class F>
  void readMember(const ClassBinding& owner, const MemberBase& m, const Value& v, F& field) {
    if (v.isNullish() && !Codec<F>::kNullable) return;  // absent: the default stays
    const std::size_t before = loose_;
    if (!Codec<F>::read(*this, v, field)) {
      report(owner, m, v, false);
    } else if (loose_ != before) {
      report(owner, m, v, true);
    }
  }

 private:
  void report(const ClassBinding& owner, const MemberBase& m, const Value& v, bool elements);

  std::size_t maxBytes_;
  std::size_t used_ = 0;
  std::string_view source_;
  std::size_t loose_ = 0;
  std::vector<const MemberBase*> reported_;
};

// Thrown by Binder::charge; decode() turns it into a DecodeError.
class LimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- The writer. Codecs write through it; encode() and encodeRecord() in
// amf.h are the usual way in.

class Writer {
 public:
  explicit Writer(const Registry& registry, std::size_t maxDepth = 256);
  const Registry& registry() const { return registry_; }

  std::vector<std::uint8_t>& bytes() { return out_; }
  std::vector<std::uint8_t> take() { return std::move(out_); }

  void writeValue(const Value& v);
  template <class T>
  void write(const T& v, Wire wire = Wire::Default) {
    Codec<T>::write(*this, v, wire);
  }

  // Whole values, marker included.
  void writeUndefined() { u8(0x00); }
  void writeNull() { u8(0x01); }
  void writeBool(bool b) { u8(b ? 0x03 : 0x02); }
  // An integer marker when it fits 29 bits, else a double.
  void writeInt(std::int64_t v);
  void writeDouble(double d);
  void writeString(std::string_view s);
  // `identity` is the array's address, or null for one without identity.
  void writeBytes(std::span<const std::uint8_t> bytes, const void* identity);
  // An anonymous dynamic object of n members, without identity.
  template <class Name, class Body>
  void writeDynamicObject(std::size_t n, Name name, Body body) {
    u8(0x0A);
    beginInline(nullptr);
    static const std::vector<std::string> none;
    writeTraits(nullptr, "", none, true);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& k = name(i);
      if (k.empty()) throw EncodeError("a dynamic member has an empty name");
      stringBody(k);
      body(i);
    }
    stringBody("");
  }
  // A record of the binding; `shared` for one held by a shared pointer, whose
  // address is its identity (a record held by value has none: it is always
  // written inline, and so is a record elsewhere that is that very member).
  void writeRecord(const void* record, const ClassBinding& binding, bool shared);
  template <class T>
  const ClassBinding& bindingFor();
  // The element type name of an object vector of T.
  template <class T>
  std::string vectorTypeName();

  // Pieces.
  void u8(std::uint8_t b) { out_.push_back(b); }
  void u29(std::uint32_t v);
  void be32(std::uint32_t v);
  void f64(double d);
  // A string body: the empty string, a reference, or inline text.
  void stringBody(std::string_view s);
  // After a marker of a reference kind: writes the reference and returns
  // false when this object was written before; else claims the next
  // object-table slot and returns true (the caller writes the value inline).
  // An object is its address and its kind (a record's type, or the generic
  // kind): a record member at offset 0 shares its enclosing record's address
  // but is another object. A null identity is written inline every time.
  bool beginInline(const void* identity, TypeKey kind = nullptr);
  // Guards nesting depth.
  class Nest {
   public:
    explicit Nest(Writer& w);
    ~Nest() { --w_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Writer& w_;
  };

 private:
  void writeTraits(const void* key, std::string_view alias, const std::vector<std::string>& names,
                   bool dynamic);

  const Registry& registry_;
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  std::vector<std::uint8_t> out_;
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> strings_;
  // Objects written so far, by address and kind (a record and the record
  // member at its offset 0 share an address but are two objects).
  using ObjectKey = std::pair<const void*, TypeKey>;
  struct ObjectKeyHash {
    std::size_t operator()(const ObjectKey& k) const {
      const std::size_t a = std::hash<const void*>{}(k.first), b = std::hash<const void*>{}(k.second);
      return a ^ (b + 0x9e3779b97f4a7c15u + (a << 6) + (a >> 2));
    }
  };
  std::unordered_map<ObjectKey, std::uint32_t, ObjectKeyHash> objects_;
  std::uint32_t objectCount_ = 0;
  std::unordered_map<const void*, std::uint32_t> traitsByPtr_;
  std::unordered_map<std::string, std::uint32_t> traitsByKey_;
  std::uint32_t traitCount_ = 0;
};

template <class T>
const ClassBinding& Writer::bindingFor() {
  const ClassBinding* b = registry_.bindingOf(typeKey<std::remove_cv_t<T>>());
  if (!b) {
    throw EncodeError(std::string("no class alias is registered for the record type ") + typeid(T).name());
  }
  return *b;
}

template <class T>
std::string Writer::vectorTypeName() {
  if (auto* a = registry_.aliasOf(typeKey<std::remove_cv_t<T>>())) return *a;
  if constexpr (std::is_class_v<T> && !std::is_same_v<T, rt::ByteArray>) {
    bindingFor<T>();  // throws: a vector of unregistered records
  }
  return "*";
}

// ---- Codecs.

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
}  // namespace detail

// A registered record held by value.
template <class T>
struct Codec {
  static_assert(std::is_class_v<T>,
                "an AMF3 member is bool, int32_t, uint32_t, double, std::string, Value, a "
                "registered record (by value or shared_ptr), a vector or a string map of these");
  static constexpr bool kNullable = false;
  static constexpr bool kRecordByValue = true;
  static bool read(Binder& b, const Value& v, T& out) {
    auto r = v.as<T>();
    if (!r) return false;
    b.charge(sizeof(T));
    out = *r;
    return true;
  }
  static void write(Writer& w, const T& v, Wire) { w.writeRecord(&v, w.bindingFor<T>(), false); }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
  static constexpr bool kNullable = true;
  static bool read(Binder&, const Value& v, std::shared_ptr<T>& out) {
    if (v.isNullish()) {
      out = nullptr;
      return true;
    }
    auto r = v.as<std::remove_cv_t<T>>();
    if (!r) return false;
    out = std::move(r);
    return true;
  }
  static void write(Writer& w, const std::shared_ptr<T>& v, Wire) {
    if (!v) return w.writeNull();
    w.writeRecord(v.get(), w.bindingFor<T>(), true);
  }
};

template <>
struct Codec<bool> {
  static constexpr bool kNullable = false;
  static bool read(Binder&, const Value& v, bool& out) {
    auto b = v.asBool();
    if (b) out = *b;
    return b.has_value();
  }
  static void write(Writer& w, bool v, Wire) { w.writeBool(v); }
};

template <>
struct Codec<std::int32_t> {
  static constexpr bool kNullable = false;
  static bool read(Binder&, const Value& v, std::int32_t& out) {
    auto i = v.asInt();
    if (i) out = *i;
    return i.has_value();
  }
  static void write(Writer& w, std::int32_t v, Wire) { w.writeInt(v); }
};

template <>
struct Codec<std::uint32_t> {
  static constexpr bool kNullable = false;
  static bool read(Binder&, const Value& v, std::uint32_t& out);
  static void write(Writer& w, std::uint32_t v, Wire) { w.writeInt(v); }
};

template <>
struct Codec<double> {
  static constexpr bool kNullable = false;
  static bool read(Binder&, const Value& v, double& out) {
    auto d = v.asNumber();
    if (d) out = *d;
    return d.has_value();
  }
  static void write(Writer& w, double v, Wire) { w.writeDouble(v); }
};

template <>
struct Codec<std::string> {
  static constexpr bool kNullable = false;
  static bool read(Binder& b, const Value& v, std::string& out) {
    auto* s = v.asString();
    if (!s) return false;
    b.charge(s->size());
    out = *s;
    return true;
  }
  static void write(Writer& w, const std::string& v, Wire) { w.writeString(v); }
};

template <>
struct Codec<Value> {
  static constexpr bool kNullable = true;
  static bool read(Binder&, const Value& v, Value& out) {
    out = v;
    return true;
  }
  static void write(Writer& w, const Value& v, Wire) { w.writeValue(v); }
};

namespace detail {
// A generic kind held by shared pointer: null stays null, another kind does not fit.
template <class T, std::shared_ptr<T> (Value::*get)() const>
struct SharedKindCodec {
  static constexpr bool kNullable = true;
  static bool read(Binder&, const Value& v, std::shared_ptr<T>& out) {
    if (v.isNullish()) {
      out = nullptr;
      return true;
    }
    out = (v.*get)();
    return out != nullptr;
  }
};
}  // namespace detail

template <>
struct Codec<std::shared_ptr<Object>> : detail::SharedKindCodec<Object, &Value::asObject> {
  static void write(Writer& w, const std::shared_ptr<Object>& v, Wire) { w.writeValue(Value(v)); }
};

template <>
struct Codec<std::shared_ptr<Array>> : detail::SharedKindCodec<Array, &Value::asArray> {
  static void write(Writer& w, const std::shared_ptr<Array>& v, Wire) { w.writeValue(Value(v)); }
};

template <>
struct Codec<std::shared_ptr<rt::ByteArray>> : detail::SharedKindCodec<rt::ByteArray, &Value::asByteArray> {
  static void write(Writer& w, const std::shared_ptr<rt::ByteArray>& v, Wire) {
    if (!v) return w.writeNull();
    w.writeBytes(v->span(), v.get());
  }
};

template <>
struct Codec<rt::ByteArray> {
  static constexpr bool kNullable = false;
  static bool read(Binder& b, const Value& v, rt::ByteArray& out) {
    auto p = v.asByteArray();
    if (!p) return false;
    b.charge(p->length());
    out = rt::ByteArray(p->bytes());
    return true;
  }
  static void write(Writer& w, const rt::ByteArray& v, Wire) { w.writeBytes(v.span(), nullptr); }
};

namespace detail {

// How a std::vector<E> is written by default.
enum class VectorForm { Int, UInt, Double, Object, Array };
template <class E>
constexpr VectorForm vectorForm() {
  if constexpr (std::is_same_v<E, std::int32_t>)
    return VectorForm::Int;
  else if constexpr (std::is_same_v<E, std::uint32_t>)
    return VectorForm::UInt;
  else if constexpr (std::is_same_v<E, double>)
    return VectorForm::Double;
  else if constexpr (std::is_same_v<E, std::string> || std::is_same_v<E, rt::ByteArray> ||
                     std::is_same_v<E, std::shared_ptr<rt::ByteArray>>)
    return VectorForm::Object;
  else if constexpr (IsSharedPtr<E>::value) {
    using T = typename IsSharedPtr<E>::Element;
    if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, Array>)
      return VectorForm::Array;
    else
      return VectorForm::Object;
  } else if constexpr (std::is_class_v<E> && !std::is_same_v<E, Value> &&
                       !requires { typename E::value_type; })
    return VectorForm::Object;  // a record by value
  else
    return VectorForm::Array;
}

template <class E>
std::string elementTypeName(Writer& w) {
  if constexpr (std::is_same_v<E, std::string>)
    return "String";
  else if constexpr (std::is_same_v<E, std::shared_ptr<rt::ByteArray>>)
    return w.vectorTypeName<rt::ByteArray>();
  else if constexpr (IsSharedPtr<E>::value)
    return w.vectorTypeName<typename IsSharedPtr<E>::Element>();
  else
    return w.vectorTypeName<E>();
}

// Reads one element into `slot`; nullish and unfitting elements keep the default.
template <class E, class Slot>
void readElement(Binder& b, const Value& v, Slot&& slot) {
  if (v.isNullish() && !Codec<E>::kNullable) return;
  E e{};
  if (Codec<E>::read(b, v, e)) {
    slot = std::move(e);
  } else {
    b.looseElement();
  }
}

template <class N, class E>
void readNumbers(Binder& b, const NumberVector<N>& src, std::vector<E>& out) {
  b.charge(src.items.size() * sizeof(E));
  out.resize(src.items.size());
  for (std::size_t i = 0; i < src.items.size(); ++i) {
    if constexpr (std::is_same_v<N, E>) {
      out[i] = src.items[i];
    } else {
      readElement<E>(b, Value(src.items[i]), out[i]);
    }
  }
}

}  // namespace detail

template <class E, class A>
struct Codec<std::vector<E, A>> {
  static constexpr bool kNullable = false;
  using Vec = std::vector<E, A>;

  static bool read(Binder& b, const Value& v, Vec& out) {
    Vec tmp;
    switch (v.type()) {
      case Type::Array: {
        const Array& a = *v.asArray();
        const std::size_t n = a.length();
        b.charge(n * sizeof(E));
        tmp.resize(n);
        for (std::size_t i = 0; i < a.dense.size(); ++i) detail::readElement<E>(b, a.dense[i], tmp[i]);
        for (auto& [key, item] : a.assoc) {
          if (auto i = indexFromKey(key)) detail::readElement<E>(b, item, tmp[*i]);
        }
        break;
      }
      case Type::VectorInt:
        detail::readNumbers(b, *std::get<std::shared_ptr<VectorInt>>(v.payload()), tmp);
        break;
      case Type::VectorUInt:
        detail::readNumbers(b, *std::get<std::shared_ptr<VectorUInt>>(v.payload()), tmp);
        break;
      case Type::VectorDouble:
        detail::readNumbers(b, *std::get<std::shared_ptr<VectorDouble>>(v.payload()), tmp);
        break;
      case Type::VectorObject: {
        const auto& items = v.asVectorObject()->items;
        b.charge(items.size() * sizeof(E));
        tmp.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) detail::readElement<E>(b, items[i], tmp[i]);
        break;
      }
      default:
        return false;
    }
    out = std::move(tmp);
    return true;
  }

  static void write(Writer& w, const Vec& v, Wire wire) {
    constexpr auto form = detail::vectorForm<E>();
    const auto count = static_cast<std::uint32_t>(v.size());
    if (v.size() > static_cast<std::size_t>(kIntMax)) throw EncodeError("a vector is too long for AMF3");
    Writer::Nest nest(w);
    if (wire == Wire::Array || form == detail::VectorForm::Array) {
      w.u8(0x09);
      w.beginInline(nullptr);
      w.u29(count << 1 | 1);
      w.stringBody("");
      for (const auto& e : v) Codec<E>::write(w, e, Wire::Default);
      return;
    }
    if constexpr (form == detail::VectorForm::Int || form == detail::VectorForm::UInt) {
      w.u8(form == detail::VectorForm::Int ? 0x0D : 0x0E);
      w.beginInline(nullptr);
      w.u29(count << 1 | 1);
      w.u8(0);
      for (auto e : v) w.be32(static_cast<std::uint32_t>(e));
    } else if constexpr (form == detail::VectorForm::Double) {
      w.u8(0x0F);
      w.beginInline(nullptr);
      w.u29(count << 1 | 1);
      w.u8(0);
      for (double e : v) w.f64(e);
    } else {
      const std::string typeName = detail::elementTypeName<E>(w);
      w.u8(0x10);
      w.beginInline(nullptr);
      w.u29(count << 1 | 1);
      w.u8(0);
      w.stringBody(typeName);
      for (const auto& e : v) Codec<E>::write(w, e, Wire::Default);
    }
  }
};

// A value that may be absent: null (or undefined) reads as none and none is
// written as null, so a list entry can say "nothing here" apart from an
// empty value.
template <class T>
struct Codec<std::optional<T>> {
  static constexpr bool kNullable = true;
  static bool read(Binder& b, const Value& v, std::optional<T>& out) {
    if (v.isNullish()) {
      out.reset();
      return true;
    }
    T value{};
    if (!Codec<T>::read(b, v, value)) return false;
    out = std::move(value);
    return true;
  }
  static void write(Writer& w, const std::optional<T>& v, Wire wire) {
    if (!v) return w.writeNull();
    Codec<T>::write(w, *v, wire);
  }
};

namespace detail {
template <class E, class Map>
bool readStringMap(Binder& b, const Value& v, Map& out) {
  Map tmp;
  auto put = [&](std::string key, const Value& item) {
    b.charge(key.size() + sizeof(E) + 32);
    readElement<E>(b, item, tmp[std::move(key)]);
  };
  switch (v.type()) {
    case Type::Dictionary:
      for (auto& [key, item] : v.asDictionary()->entries) {
        if (auto* s = key.asString()) {
          put(*s, item);
        } else if (auto n = key.asNumber()) {
          put(rt::numberToString(*n), item);
        } else {
          b.looseElement();
        }
      }
      break;
    case Type::Object: {
      const Object& o = *v.asObject();
      for (std::size_t i = 0; i < o.sealedNames().size(); ++i) put(o.sealedNames()[i], o.sealedValues()[i]);
      for (auto& [key, item] : o.dynamicMembers()) put(key, item);
      break;
    }
    case Type::Array: {
      const Array& a = *v.asArray();
      for (std::size_t i = 0; i < a.dense.size(); ++i) put(std::to_string(i), a.dense[i]);
      for (auto& [key, item] : a.assoc) put(key, item);
      break;
    }
    default:
      return false;
  }
  out = std::move(tmp);
  return true;
}

template <class E, class Map>
void writeStringMap(Writer& w, const Map& m, Wire wire) {
  std::vector<const typename Map::value_type*> entries;
  entries.reserve(m.size());
  for (auto& e : m) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  Writer::Nest nest(w);
  if (wire == Wire::Object) {
    w.writeDynamicObject(
        entries.size(), [&](std::size_t i) -> const std::string& { return entries[i]->first; },
        [&](std::size_t i) { Codec<E>::write(w, entries[i]->second, Wire::Default); });
    return;
  }
  w.u8(0x11);
  w.beginInline(nullptr);
  w.u29(static_cast<std::uint32_t>(entries.size()) << 1 | 1);
  w.u8(0);
  for (auto* e : entries) {
    w.writeString(e->first);
    Codec<E>::write(w, e->second, Wire::Default);
  }
}
}  // namespace detail

// Read from a dictionary with text (or number) keys, from an object's
// members, or from an array's entries; written as a dictionary, or as an
// anonymous object with Wire::Object. Keys are written sorted.
template <class E, class C, class A>
struct Codec<std::map<std::string, E, C, A>> {
  static constexpr bool kNullable = false;
  using Map = std::map<std::string, E, C, A>;
  static bool read(Binder& b, const Value& v, Map& out) { return detail::readStringMap<E>(b, v, out); }
  static void write(Writer& w, const Map& m, Wire wire) { detail::writeStringMap<E>(w, m, wire); }
};

template <class E, class H, class Q, class A>
struct Codec<std::unordered_map<std::string, E, H, Q, A>> {
  static constexpr bool kNullable = false;
  using Map = std::unordered_map<std::string, E, H, Q, A>;
  static bool read(Binder& b, const Value& v, Map& out) { return detail::readStringMap<E>(b, v, out); }
  static void write(Writer& w, const Map& m, Wire wire) { detail::writeStringMap<E>(w, m, wire); }
};

template <class C, class B, class F>
void MemberOf<C, B, F>::read(Binder& b, const ClassBinding& owner, void* record, const Value& v) const {
  b.readMember(owner, *this, v, static_cast<C*>(record)->*member_);
}

template <class C, class B, class F>
bool MemberOf<C, B, F>::readNumber(Binder& b, const ClassBinding& owner, void* record, double d,
                                   bool integer) const {
  F& field = static_cast<C*>(record)->*member_;
  if constexpr (std::is_same_v<F, double>) {
    field = d;
    return true;
  } else if constexpr (std::is_same_v<F, std::int32_t> || std::is_same_v<F, std::uint32_t>) {
    if (d >= static_cast<double>(std::numeric_limits<F>::min()) &&
        d <= static_cast<double>(std::numeric_limits<F>::max()) &&
        static_cast<double>(static_cast<F>(d)) == d) {
      field = static_cast<F>(d);
    } else {
      b.readMember(owner, *this, integer ? Value(static_cast<std::int32_t>(d)) : Value(d), field);
    }
    return true;
  } else {
    return false;
  }
}

template <class C, class B, class F>
void MemberOf<C, B, F>::write(Writer& w, const void* record) const {
  Codec<F>::write(w, static_cast<const C*>(record)->*member_, wire());
}

}  // namespace rt::amf
