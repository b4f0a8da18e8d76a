/*
 * Compares generic AMF3 values, looks up and changes the members of their containers, and names
 * their kinds for messages. Comparison enters at the equality of Value, which checks the kind,
 * follows the shared pointer and reaches the container operators, and these compare their own
 * Values in turn. Member lookups are linear scans, and entries that may repeat are scanned from
 * the back. A lookup returns a reference into the container, so a later change to that container
 * can invalidate it; a miss returns a reference to one shared undefined value. In Array, set and
 * setKey hand work to each other to keep the contiguous elements in the dense part.
 */
#include "runtime/amf/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rt::amf {

const char* typeName(Type t) {
  switch (t) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Integer: return "integer";
    case Type::Double: return "double";
    case Type::String: return "string";
    case Type::XmlDocument: return "XML document";
    case Type::Date: return "date";
    case Type::Array: return "array";
    case Type::Object: return "object";
    case Type::Xml: return "XML";
    case Type::ByteArray: return "byte array";
    case Type::VectorInt: return "int vector";
    case Type::VectorUInt: return "uint vector";
    case Type::VectorDouble: return "double vector";
    case Type::VectorObject: return "object vector";
    case Type::Dictionary: return "dictionary";
    case Type::Record: return "record";
  }
  return "?";
}

std::string typePhrase(Type t) {
  const std::string name = typeName(t);
  // X is in the set because "XML" is read letter by letter, which gives "an XML document".
  const bool vowel = std::string_view("aeiouX").find(name[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + name;
}

namespace {

bool sameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // The sign test is what separates 0 from -0, since == alone calls them equal.
  return a == b && std::signbit(a) == std::signbit(b);
}

template <class T>
bool sameNumbers(const NumberVector<T>& a, const NumberVector<T>& b) {
  // The fixed flag is part of a vector's value, so a fixed and a growable vector with the same
  // items are unequal.
  if (a.fixed != b.fixed || a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    if constexpr (std::is_same_v<T, double>) {
      if (!sameDouble(a.items[i], b.items[i])) return false;
    } else if (a.items[i] != b.items[i]) {
      return false;
    }
  }
  return true;
}

template <class T>
bool samePtr(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  // The pointer test comes first, so two references to one object are equal without a walk through
  // its contents. Two nulls are equal too, and one null against an object is unequal.
  return a == b || (a && b && *a == *b);
}

// Lookups return const references, so a miss needs an object that outlives the call.
const Value kUndefined;

}  // namespace

// Associative entries compare in stored order: the same keys and values added in a different order
// make unequal arrays.
bool operator==(const Array& a, const Array& b) { return a.dense == b.dense && a.assoc == b.assoc; }
// Traits are compared by content, not by pointer, so two objects built separately with the same
// alias, names and values are equal. Dynamic members must also match in order.
bool operator==(const Object& a, const Object& b) {
  return a.alias() == b.alias() && a.isDynamic() == b.isDynamic() &&
         a.sealedNames() == b.sealedNames() && a.sealedValues() == b.sealedValues() &&
         a.dynamicMembers() == b.dynamicMembers();
}
bool operator==(const Dictionary& a, const Dictionary& b) {
  return a.weakKeys == b.weakKeys && a.entries == b.entries;
}
bool operator==(const VectorObject& a, const VectorObject& b) {
  return a.fixed == b.fixed && a.typeName == b.typeName && a.items == b.items;
}
bool operator==(const VectorInt& a, const VectorInt& b) { return sameNumbers(a, b); }
bool operator==(const VectorUInt& a, const VectorUInt& b) { return sameNumbers(a, b); }
bool operator==(const VectorDouble& a, const VectorDouble& b) { return sameNumbers(a, b); }

bool operator==(const Value& a, const Value& b) {
  // Once the kinds match, each std::get below names the alternative that both sides hold and
  // cannot throw.
  if (a.type() != b.type()) return false;
  const auto& p = a.p_;
  const auto& q = b.p_;
  switch (a.type()) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean: return std::get<bool>(p) == std::get<bool>(q);
    case Type::Integer: return std::get<std::int32_t>(p) == std::get<std::int32_t>(q);
    case Type::Double: return sameDouble(std::get<double>(p), std::get<double>(q));
    case Type::String: return std::get<std::string>(p) == std::get<std::string>(q);
    case Type::XmlDocument: return std::get<XmlDocument>(p).text == std::get<XmlDocument>(q).text;
    case Type::Date: return sameDouble(std::get<Date>(p).ms, std::get<Date>(q).ms);
    case Type::Xml: return std::get<Xml>(p).text == std::get<Xml>(q).text;
    case Type::Array: return samePtr(std::get<std::shared_ptr<Array>>(p), std::get<std::shared_ptr<Array>>(q));
    case Type::Object: return samePtr(std::get<std::shared_ptr<Object>>(p), std::get<std::shared_ptr<Object>>(q));
    case Type::ByteArray: {
      auto& x = std::get<std::shared_ptr<rt::ByteArray>>(p);
      auto& y = std::get<std::shared_ptr<rt::ByteArray>>(q);
      return x == y || x->bytes() == y->bytes();
    }
    case Type::VectorInt: return samePtr(std::get<std::shared_ptr<VectorInt>>(p), std::get<std::shared_ptr<VectorInt>>(q));
    case Type::VectorUInt: return samePtr(std::get<std::shared_ptr<VectorUInt>>(p), std::get<std::shared_ptr<VectorUInt>>(q));
    case Type::VectorDouble: return samePtr(std::get<std::shared_ptr<VectorDouble>>(p), std::get<std::shared_ptr<VectorDouble>>(q));
    case Type::VectorObject: return samePtr(std::get<std::shared_ptr<VectorObject>>(p), std::get<std::shared_ptr<VectorObject>>(q));
    case Type::Dictionary: return samePtr(std::get<std::shared_ptr<Dictionary>>(p), std::get<std::shared_ptr<Dictionary>>(q));
    // The pointer is type-erased, so there is no content to compare here, only identity.
    case Type::Record: return std::get<Record>(p).ptr == std::get<Record>(q).ptr;
  }
  return false;
}

// ---- Object

Object::Object(std::shared_ptr<const Traits> traits) : traits_(std::move(traits)) {
  // Null traits stand for an anonymous dynamic object, so traits_ is never null after
  // construction.
  if (!traits_) traits_ = std::make_shared<const Traits>(Traits{"", {}, true});
  // Keeps one value per sealed name, each undefined at first; get and set use a name's position as
  // the index into sealed_.
  sealed_.resize(traits_->sealed.size());
}

Object::Object(std::shared_ptr<const Traits> traits, Unfilled) : traits_(std::move(traits)) {
  // Only capacity is set aside, so sealed_ is still empty. All sealed values must be pushed before
  // get or set is called with a sealed name, because both index by the name's position.
  sealed_.reserve(traits_->sealed.size());
}

std::shared_ptr<Object> Object::anonymous() {
  // All anonymous objects share this one immutable Traits, which saves an allocation per object.
  static const auto traits = std::make_shared<const Traits>(Traits{"", {}, true});
  return std::make_shared<Object>(traits);
}

std::shared_ptr<Object> Object::typed(std::string alias,
                                      std::vector<std::pair<std::string, Value>> sealed,
                                      bool dynamic) {
  Traits t{std::move(alias), {}, dynamic};
  t.sealed.reserve(sealed.size());
  for (auto& m : sealed) t.sealed.push_back(m.first);
  auto o = std::make_shared<Object>(std::make_shared<const Traits>(std::move(t)));
  // The constructor has already sized sealed_ to the names, so the values can be moved into place
  // by position.
  for (std::size_t i = 0; i < sealed.size(); ++i) o->sealed_[i] = std::move(sealed[i].second);
  return o;
}

const Value& Object::get(std::string_view name) const {
  // Scanning from the back makes the later of two repeated names win.
  for (auto it = dynamic_.rbegin(); it != dynamic_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  const auto& names = traits_->sealed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return sealed_[i];
  }
  return kUndefined;
}

bool Object::has(std::string_view name) const {
  for (auto& m : dynamic_)
    if (m.first == name) return true;
  for (auto& n : traits_->sealed)
    if (n == name) return true;
  return false;
}

void Object::set(std::string_view name, Value v) {
  const auto& names = traits_->sealed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      sealed_[i] = std::move(v);
      return;
    }
  }
  for (auto it = dynamic_.rbegin(); it != dynamic_.rend(); ++it) {
    if (it->first == name) {
      it->second = std::move(v);
      return;
    }
  }
  if (!traits_->dynamic) {
    // Traits may be shared with other objects, so the change is made on a copy and only this
    // object becomes dynamic.
    Traits t = *traits_;
    t.dynamic = true;
    traits_ = std::make_shared<const Traits>(std::move(t));
  }
  dynamic_.emplace_back(std::string(name), std::move(v));
}

bool Object::remove(std::string_view name) {
  // Erases every entry with the name; removing just the last would let an earlier repeat show
  // through in get.
  auto n = std::erase_if(dynamic_, [&](const auto& m) { return m.first == name; });
  return n > 0;
}

// ---- Array

std::optional<std::size_t> indexFromKey(std::string_view key) {
  // The highest index, 4294967294, has ten digits, so longer keys are refused and the parse cannot
  // overflow 64 bits. A leading zero is accepted only in "0" itself, which gives each index a
  // single spelling.
  if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
  // The whole key must be digits: "12a" stops the parse early, and "-1" fails because the target
  // is unsigned.
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  if (v > 0xFFFFFFFEull) return std::nullopt;  // the highest array index
  return static_cast<std::size_t>(v);
}

std::size_t Array::length() const {
  std::size_t n = dense.size();
  for (auto& [k, v] : assoc) {
    // Names that are not indexes are ignored. With three dense elements and a key "16", the length
    // is 17.
    if (auto i = indexFromKey(k); i && *i + 1 > n) n = *i + 1;
  }
  return n;
}

const Value& Array::at(std::size_t index) const {
  if (index < dense.size()) return dense[index];
  if (assoc.empty()) return kUndefined;
  return getKey(std::to_string(index));
}

void Array::set(std::size_t index, Value v) {
  if (index < dense.size()) {
    dense[index] = std::move(v);
    return;
  }
  if (index > dense.size()) {
    // The index lies beyond the dense end, so setKey stores it in the associative part and does
    // not call back here.
    setKey(std::to_string(index), std::move(v));
    return;
  }
  dense.push_back(std::move(v));
  // Entries the new element makes contiguous move into the dense part.
  while (!assoc.empty()) {
    // Worked out anew on each pass because the dense part grows. With one dense element and an
    // entry "2", setting index 1 makes the size 2, then "2" is found and moved, and the size
    // becomes 3.
    const std::string next = std::to_string(dense.size());
    auto it = std::find_if(assoc.begin(), assoc.end(), [&](const auto& e) { return e.first == next; });
    if (it == assoc.end()) break;
    dense.push_back(std::move(it->second));
    assoc.erase(it);
  }
}

const Value& Array::getKey(std::string_view key) const {
  for (auto it = assoc.rbegin(); it != assoc.rend(); ++it) {
    if (it->first == key) return it->second;
  }
  if (auto i = indexFromKey(key); i && *i < dense.size()) return dense[*i];
  return kUndefined;
}

void Array::setKey(std::string_view key, Value v) {
  // An index equal to the size also goes to set, where it appends: with three dense elements, key
  // "3" extends the dense part.
  if (auto i = indexFromKey(key); i && *i <= dense.size()) {
    set(*i, std::move(v));
    return;
  }
  for (auto it = assoc.rbegin(); it != assoc.rend(); ++it) {
    if (it->first == key) {
      it->second = std::move(v);
      return;
    }
  }
  assoc.emplace_back(std::string(key), std::move(v));
}

// ---- Dictionary

namespace {
// Looser than == for numbers, since integer 1 and double 1.0 are one key, as are 0 and -0. It is
// stricter for containers, where equal contents in two objects make two keys.
bool sameKey(const Value& a, const Value& b) {
  auto x = a.asNumber();
  auto y = b.asNumber();
  if (x && y) return *x == *y;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean:
    case Type::String:
    case Type::Xml:
    case Type::XmlDocument:
    case Type::Date: return a == b;
    case Type::Record: return std::get<Record>(a.payload()).ptr == std::get<Record>(b.payload()).ptr;
    default:
      // Reference kinds: the same object.
      return std::visit(
          [&](const auto& p) -> bool {
            using P = std::decay_t<decltype(p)>;
            // The visitor is compiled for every alternative, so this test keeps the pointer
            // comparison to those that are shared pointers.
            if constexpr (requires { p.get(); }) {
              return p.get() == std::get<P>(b.payload()).get();
            } else {
              return false;
            }
          },
          a.payload());
  }
}
}  // namespace

const Value& Dictionary::get(const Value& key) const {
  // The later of two matching entries wins, and set scans the same way, so it replaces the entry
  // that get returns.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (sameKey(it->first, key)) return it->second;
  }
  return kUndefined;
}

void Dictionary::set(Value key, Value v) {
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (sameKey(it->first, key)) {
      it->second = std::move(v);
      return;
    }
  }
  entries.emplace_back(std::move(key), std::move(v));
}

}  // namespace rt::amf
