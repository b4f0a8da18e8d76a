// Decoding in one pass: values are read with the three reference tables of
// the format; an object whose alias is registered becomes its C++ record as
// it is read (its members bound as they arrive, nested records first).
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "runtime/amf/amf.h"
#include "runtime/core/trace.h"

namespace rt::amf {

std::string DecodeError::text() const { return "byte " + std::to_string(offset) + ": " + message; }

namespace {

struct Failure {
  std::size_t offset;
  std::string message;
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t> in, const DecodeOptions& options, const Registry& registry)
      : begin_(in.data()),
        p_(in.data()),
        end_(in.data() + in.size()),
        limits_(options.limits),
        registry_(registry),
        binder_(options.limits.maxBytes, options.source) {
    objects_.reserve(std::min<std::size_t>(in.size() / 32, 1 << 20));
    entries_.reserve(objects_.capacity());
  }

  Value root() {
    try {
      return value();
    } catch (const LimitError& e) {  // a copy made while binding
      fail(position(), e.what());
    }
  }
  std::size_t position() const { return static_cast<std::size_t>(p_ - begin_); }

 private:
  static constexpr std::uint32_t kNoOwner = UINT32_MAX;

  // What the reader keeps of an object-table entry besides its value: the
  // entry of the record whose memory holds it (a record member held by
  // value) or kNoOwner, its height once read, and whether it is still being
  // read.
  struct Entry {
    std::uint32_t owner;
    std::uint32_t height;
    bool open;
  };

  class Nest {
   public:
    Nest(Reader& r, std::size_t at) : r_(r) {
      if (++r_.depth_ > r_.limits_.maxDepth) {
        r_.fail(at, "values nest deeper than " + std::to_string(r_.limits_.maxDepth) + " levels");
      }
    }
    ~Nest() { --r_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Reader& r_;
  };

  [[noreturn]] void fail(std::size_t at, std::string message) { throw Failure{at, std::move(message)}; }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

  void need(std::size_t n, std::size_t at, const char* what) {
    if (n > left()) {
      fail(at, std::string(what) + " of " + std::to_string(n) + " bytes passes the end (" +
                   std::to_string(left()) + " left)");
    }
  }
  // A count of items, each at least `each` bytes long, must fit what is left.
  void fits(std::size_t count, std::size_t each, std::size_t at, const char* what) {
    if (count > left() / each) {
      fail(at, std::string(what) + " of " + std::to_string(count) + " entries cannot fit in the " +
                   std::to_string(left()) + " bytes left");
    }
  }
  void charge(std::size_t n, std::size_t at) {
    if (!binder_.tryCharge(n)) {
      fail(at, "the value takes more than " + std::to_string(limits_.maxBytes) + " bytes of memory");
    }
  }

  std::uint8_t u8() {
    if (p_ == end_) fail(position(), "the input ends where a value should begin");
    return *p_++;
  }
  std::uint32_t u29() {
    const std::size_t at = position();
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
      if (p_ == end_) fail(at, "the input ends inside a U29 integer");
      const std::uint8_t b = *p_++;
      if (!(b & 0x80)) return (v << 7) | b;
      v = (v << 7) | (b & 0x7F);
    }
    if (p_ == end_) fail(at, "the input ends inside a U29 integer");
    return (v << 8) | *p_++;
  }
  // The signed 29-bit integer a U29 carries.
  static std::int32_t int29(std::uint32_t u) {
    return (u & 0x10000000u) ? static_cast<std::int32_t>(u) - 0x20000000 : static_cast<std::int32_t>(u);
  }
  std::uint32_t be32() {
    std::uint32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
  }
  double f64(std::size_t at) {
    need(8, at, "a double");
    std::uint64_t v;
    std::memcpy(&v, p_, 8);
    p_ += 8;
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return std::bit_cast<double>(v);
  }

  // A string body: a reference or inline UTF-8; the empty string never
  // enters the table.
  std::string_view stringBody() {
    const std::size_t at = position();
    const std::uint32_t u = u29();
    if (!(u & 1)) {
      const std::uint32_t index = u >> 1;
      if (index >= strings_.size()) {
        fail(at, "string reference " + std::to_string(index) + " is out of range (" +
                     std::to_string(strings_.size()) + " strings so far)");
      }
      return strings_[index];
    }
    const std::size_t n = u >> 1;
    if (n == 0) return {};
    need(n, at, "a string");
    std::string_view s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    strings_.push_back(s);
    return s;
  }
  std::string text(std::string_view s, std::size_t at) {
    charge(s.size(), at);
    return std::string(s);
  }

  // The object-table entry a reference names. A reference to an entry still
  // being read would close a cycle, which the value model does not hold.
  // A reference counts as deep as the value it names: the nesting limit
  // holds for the value as its users walk it, shared parts included.
  //
  // The reference must name a value of the kind its marker stands for (an
  // array under the array marker, a date under the date marker): written
  // back, a value goes under its own marker, so a reader that took another
  // kind here would read a value its writer cannot give back.
  Value reference(std::uint32_t index, std::size_t at, std::uint8_t marker) {
    if (index >= objects_.size()) {
      fail(at, "object reference " + std::to_string(index) + " is out of range (" +
                   std::to_string(objects_.size()) + " objects so far)");
    }
    if (!markerHolds(marker, objects_[index].type())) {
      fail(at, "object reference " + std::to_string(index) + " names " + typePhrase(objects_[index].type()) +
                   " under the marker of " + markerPhrase(marker));
    }
    const Entry& e = entries_[index];
    if (e.open) {
      fail(at, "object reference " + std::to_string(index) +
                   " points back into an object still being read (a cycle)");
    }
    if (e.height > 0 && depth_ + e.height - 1 > limits_.maxDepth) {
      fail(at, "object reference " + std::to_string(index) + " makes values nest deeper than " +
                   std::to_string(limits_.maxDepth) + " levels");
    }
    height_ = e.height;
    if (e.owner != kNoOwner && entries_[e.owner].open) return copyOfMember(objects_[index], at);
    return objects_[index];
  }
  // A reference under the marker of a value that holds no others (XML, a
  // date, bytes, a number vector) takes the level of nesting that the
  // markers of arrays and objects take before they read theirs: a
  // reference counts the same under every marker.
  Value leafReference(std::uint32_t u, std::size_t at, std::uint8_t marker) {
    Nest nest(*this, at);
    return reference(u >> 1, at, marker);
  }
  static bool markerHolds(std::uint8_t marker, Type t) {
    switch (marker) {
      case 0x07:
        return t == Type::XmlDocument;
      case 0x08:
        return t == Type::Date;
      case 0x09:
        return t == Type::Array;
      case 0x0A:
        return t == Type::Object || t == Type::Record;
      case 0x0B:
        return t == Type::Xml;
      case 0x0C:
        return t == Type::ByteArray;
      case 0x0D:
        return t == Type::VectorInt;
      case 0x0E:
        return t == Type::VectorUInt;
      case 0x0F:
        return t == Type::VectorDouble;
      case 0x10:
        return t == Type::VectorObject;
      case 0x11:
        return t == Type::Dictionary;
      default:
        return false;
    }
  }
  static std::string markerPhrase(std::uint8_t marker) {
    switch (marker) {
      case 0x07:
        return typePhrase(Type::XmlDocument);
      case 0x08:
        return typePhrase(Type::Date);
      case 0x09:
        return typePhrase(Type::Array);
      case 0x0A:
        return typePhrase(Type::Object);
      case 0x0B:
        return typePhrase(Type::Xml);
      case 0x0C:
        return typePhrase(Type::ByteArray);
      case 0x0D:
        return typePhrase(Type::VectorInt);
      case 0x0E:
        return typePhrase(Type::VectorUInt);
      case 0x0F:
        return typePhrase(Type::VectorDouble);
      case 0x10:
        return typePhrase(Type::VectorObject);
      case 0x11:
        return typePhrase(Type::Dictionary);
      default:
        return "no value";
    }
  }
  // A record member held by value shares its owner's memory. Named from
  // inside that owner, it is copied: sharing it there would make the owner
  // own itself (a cycle of shared pointers, never freed).
  Value copyOfMember(const Value& member, std::size_t at) {
    const Record& r = std::get<Record>(member.payload());  // only records have owners
    charge(r.binding->size(), at);
    return Record{r.binding->copy(r.ptr.get()), r.binding, r.type};
  }
  std::uint32_t enter(Value v, std::uint32_t owner = kNoOwner) {
    if (objects_.size() >= kNoOwner) fail(position(), "more than 4294967294 objects");
    objects_.push_back(std::move(v));
    entries_.push_back({owner, 0, true});
    return static_cast<std::uint32_t>(objects_.size() - 1);
  }
  void enterClosed(const Value& v) {
    if (objects_.size() >= kNoOwner) fail(position(), "more than 4294967294 objects");
    objects_.push_back(v);
    entries_.push_back({kNoOwner, 0, false});
  }
  // Reads a value inside a composite; `tallest` keeps the height of its
  // tallest child so far.
  Value child(std::size_t& tallest) {
    Value v = value();
    tallest = std::max(tallest, height_);
    return v;
  }
  // The composite at `index` is read whole: one level above its tallest child.
  void close(std::uint32_t index, std::size_t tallest) {
    entries_[index].open = false;
    entries_[index].height = static_cast<std::uint32_t>(tallest + 1);  // at most the nesting limit
    height_ = tallest + 1;
  }

  Value value() {
    const std::size_t at = position();
    const std::uint8_t marker = u8();
    height_ = 0;  // a composite or a reference sets its own
    switch (marker) {
      case 0x00:
        return {};
      case 0x01:
        return Value::null();
      case 0x02:
        return false;
      case 0x03:
        return true;
      case 0x04:
        return int29(u29());
      case 0x05:
        return f64(at);
      case 0x06:
        return text(stringBody(), at);
      case 0x07:
      case 0x0B:
        return xml(marker, at);
      case 0x08:
        return date(at);
      case 0x09:
        return array(at);
      case 0x0A:
        return object(at);
      case 0x0C:
        return bytes(at);
      case 0x0D:
        return numbers<std::int32_t>(at);
      case 0x0E:
        return numbers<std::uint32_t>(at);
      case 0x0F:
        return numbers<double>(at);
      case 0x10:
        return objectVector(at);
      case 0x11:
        return dictionary(at);
      default: {
        static const char* hex = "0123456789ABCDEF";
        fail(at, std::string("unknown value marker 0x") + hex[marker >> 4] + hex[marker & 15]);
      }
    }
  }

  Value xml(std::uint8_t marker, std::size_t at) {
    const std::uint32_t u = u29();
    if (!(u & 1)) return leafReference(u, at, marker);
    const std::size_t n = u >> 1;
    need(n, at, "an XML text");
    std::string s = text(std::string_view(reinterpret_cast<const char*>(p_), n), at);
    p_ += n;
    Value v = marker == 0x07 ? Value(XmlDocument{std::move(s)}) : Value(Xml{std::move(s)});
    enterClosed(v);
    return v;
  }

  Value date(std::size_t at) {
    const std::uint32_t u = u29();
    if (!(u & 1)) return leafReference(u, at, 0x08);
    Value v = Date{f64(at)};
    enterClosed(v);
    return v;
  }

  Value bytes(std::size_t at) {
    const std::uint32_t u = u29();
    if (!(u & 1)) return leafReference(u, at, 0x0C);
    const std::size_t n = u >> 1;
    need(n, at, "a byte array");
    charge(n + sizeof(rt::ByteArray), at);
    Value v = std::make_shared<rt::ByteArray>(p_, n);
    p_ += n;
    enterClosed(v);
    return v;
  }

  Value array(std::size_t at) {
    Nest nest(*this, at);
    const std::uint32_t u = u29();
    if (!(u & 1)) return reference(u >> 1, at, 0x09);
    const std::size_t dense = u >> 1;
    fits(dense, 1, at, "an array");
    auto a = std::make_shared<Array>();
    const std::uint32_t index = enter(a);
    std::size_t tallest = 0;
    for (;;) {
      const std::size_t keyAt = position();
      std::string_view key = stringBody();
      if (key.empty()) break;
      std::string k = text(key, keyAt);
      charge(sizeof(a->assoc[0]), keyAt);
      Value item = child(tallest);
      a->assoc.emplace_back(std::move(k), std::move(item));
    }
    fits(dense, 1, at, "an array");
    charge(dense * sizeof(Value), at);
    a->dense.reserve(dense);
    for (std::size_t i = 0; i < dense; ++i) a->dense.push_back(child(tallest));
    close(index, tallest);
    return a;
  }

  // A class as read: its traits and, when its alias is registered, the
  // record it binds to and the member each sealed slot feeds.
  struct Class {
    std::shared_ptr<const Traits> traits;
    const ClassBinding* binding = nullptr;
    std::vector<const MemberBase*> plan;
  };

  const Class& classOf(std::uint32_t u, std::size_t at) {
    if (!(u & 2)) {
      const std::uint32_t t = u >> 2;
      if (t >= classes_.size()) {
        fail(at, "traits reference " + std::to_string(t) + " is out of range (" +
                     std::to_string(classes_.size()) + " traits so far)");
      }
      return classes_[t];
    }
    if (u & 4) {
      const std::string_view name = stringBody();
      fail(at, "the class \"" + std::string(name) + "\" is externalizable; its own encoding cannot be read");
    }
    const std::size_t count = u >> 4;
    fits(count, 1, at, "a class with sealed members");
    Traits t;
    t.dynamic = (u & 8) != 0;
    t.alias = text(stringBody(), at);
    charge(count * sizeof(std::string), at);
    t.sealed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t nameAt = position();
      t.sealed.push_back(text(stringBody(), nameAt));
    }
    Class c;
    if (!t.alias.empty()) c.binding = registry_.find(t.alias);
    if (c.binding) {
      c.plan.reserve(count);
      for (auto& name : t.sealed) c.plan.push_back(c.binding->member(name));
    }
    c.traits = std::make_shared<const Traits>(std::move(t));
    classes_.push_back(std::move(c));
    return classes_.back();
  }

  Value object(std::size_t at) {
    Nest nest(*this, at);
    const std::uint32_t u = u29();
    if (!(u & 1)) return reference(u >> 1, at, 0x0A);
    return objectBody(classIndex(u, at), at);
  }

  // An object read into a record's by-value member when it is of the
  // member's class `want`: true when it was; else `out` holds the value.
  // `owner` holds the memory of the record it lies in, whose table entry is
  // `ownerIndex`.
  bool objectInto(void* field, TypeKey want, const std::shared_ptr<void>& owner, std::uint32_t ownerIndex,
                  Value& out) {
    const std::size_t at = position();
    ++p_;  // the object marker, seen by the caller
    Nest nest(*this, at);
    const std::uint32_t u = u29();
    if (!(u & 1)) {
      out = reference(u >> 1, at, 0x0A);
      return false;
    }
    const std::size_t c = classIndex(u, at);
    const ClassBinding* binding = classes_[c].binding;
    if (!binding || binding->type() != want) {
      out = objectBody(c, at);
      return false;
    }
    fits(classes_[c].plan.size(), 1, at, "an object with sealed members");
    binding->reset(field);
    // The object table holds it through its owner, so a later reference
    // reaches this very member.
    recordBody(c, *binding, Record{std::shared_ptr<void>(owner, field), binding, want}, ownerIndex);
    return true;
  }

  std::size_t classIndex(std::uint32_t u, std::size_t at) {
    return static_cast<std::size_t>(&classOf(u, at) - classes_.data());
  }

  Value objectBody(std::size_t c, std::size_t at) {
    const std::size_t count = classes_[c].traits->sealed.size();
    fits(count, 1, at, "an object with sealed members");
    if (const ClassBinding* binding = classes_[c].binding) {
      charge(binding->size(), at);
      Record r{binding->make(), binding, binding->type()};
      recordBody(c, *binding, r, kNoOwner);
      return r;
    }
    charge(sizeof(Object) + count * sizeof(Value), at);
    auto o = std::make_shared<Object>(classes_[c].traits, Object::Unfilled{});
    const std::uint32_t index = enter(o);
    std::size_t tallest = 0;
    auto& sealed = o->sealedValues();
    for (std::size_t i = 0; i < count; ++i) sealed.push_back(child(tallest));
    if (o->isDynamic()) {
      for (;;) {
        const std::size_t nameAt = position();
        std::string_view name = stringBody();
        if (name.empty()) break;
        std::string n = text(name, nameAt);
        charge(sizeof(o->dynamicMembers()[0]), nameAt);
        Value item = child(tallest);
        o->dynamicMembers().emplace_back(std::move(n), std::move(item));
      }
    }
    close(index, tallest);
    return o;
  }

  // The members of a registered class, read straight into the record: each
  // value goes to the member of its name (unknown names are skipped). `owner`
  // is the entry of the record whose memory holds this one (a member held by
  // value), or kNoOwner.
  void recordBody(std::size_t c, const ClassBinding& binding, const Record& r, std::uint32_t owner) {
    void* target = r.ptr.get();
    const std::uint32_t index = enter(r, owner);
    const std::uint32_t holder = owner == kNoOwner ? index : owner;
    std::size_t tallest = 0;
    const std::size_t count = classes_[c].plan.size();
    for (std::size_t i = 0; i < count; ++i) {
      // classes_ may grow while a value is read: index it afresh each time.
      const MemberBase* m = classes_[c].plan[i];
      if (!m) {
        child(tallest);
        continue;
      }
      const std::uint8_t marker = p_ != end_ ? *p_ : 0;
      if (marker == 0x05 || marker == 0x04) {  // numbers skip the Value
        const std::size_t numberAt = position();
        ++p_;
        const bool integer = marker == 0x04;
        const double d = integer ? static_cast<double>(int29(u29())) : f64(numberAt);
        if (!m->readNumber(binder_, binding, target, d, integer)) {
          m->read(binder_, binding, target, integer ? Value(static_cast<std::int32_t>(d)) : Value(d));
        }
        continue;
      }
      if (TypeKey want = m->recordByValue(); want && marker == 0x0A) {
        Value v;
        const bool inPlace = objectInto(m->address(target), want, r.ptr, holder, v);
        tallest = std::max(tallest, height_);
        if (!inPlace) m->read(binder_, binding, target, v);
        continue;
      }
      m->read(binder_, binding, target, child(tallest));
    }
    if (classes_[c].traits->dynamic) {
      for (;;) {
        std::string_view name = stringBody();
        if (name.empty()) break;
        Value v = child(tallest);
        if (auto* m = binding.member(name)) m->read(binder_, binding, target, v);
      }
    }
    close(index, tallest);
  }

  template <class T>
  static constexpr std::uint8_t numberMarker() {
    if constexpr (std::is_same_v<T, std::int32_t>) return 0x0D;
    if constexpr (std::is_same_v<T, std::uint32_t>) return 0x0E;
    return 0x0F;
  }
  template <class T>
  Value numbers(std::size_t at) {
    const std::uint32_t u = u29();
    if (!(u & 1)) return leafReference(u, at, numberMarker<T>());
    const std::size_t count = u >> 1;
    const std::uint8_t fixed = u8();
    need(count * sizeof(T), at, "a number vector");
    charge(count * sizeof(T) + sizeof(NumberVector<T>), at);
    auto v = std::make_shared<NumberVector<T>>();
    v->fixed = fixed != 0;
    v->items.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<T, double>) {
        v->items[i] = f64(at);
      } else {
        v->items[i] = static_cast<T>(be32());
      }
    }
    Value out = v;
    enterClosed(out);
    return out;
  }

  Value objectVector(std::size_t at) {
    Nest nest(*this, at);
    const std::uint32_t u = u29();
    if (!(u & 1)) return reference(u >> 1, at, 0x10);
    const std::size_t count = u >> 1;
    auto v = std::make_shared<VectorObject>();
    v->fixed = u8() != 0;
    v->typeName = text(stringBody(), at);
    fits(count, 1, at, "an object vector");
    charge(count * sizeof(Value), at);
    const std::uint32_t index = enter(v);
    std::size_t tallest = 0;
    v->items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) v->items.push_back(child(tallest));
    close(index, tallest);
    return v;
  }

  Value dictionary(std::size_t at) {
    Nest nest(*this, at);
    const std::uint32_t u = u29();
    if (!(u & 1)) return reference(u >> 1, at, 0x11);
    const std::size_t count = u >> 1;
    auto d = std::make_shared<Dictionary>();
    d->weakKeys = u8() != 0;
    fits(count, 2, at, "a dictionary");
    charge(count * sizeof(d->entries[0]), at);
    const std::uint32_t index = enter(d);
    std::size_t tallest = 0;
    d->entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      Value key = child(tallest);
      Value item = child(tallest);
      d->entries.emplace_back(std::move(key), std::move(item));
    }
    close(index, tallest);
    return d;
  }

  const std::uint8_t* const begin_;
  const std::uint8_t* p_;
  const std::uint8_t* const end_;
  const Limits limits_;
  const Registry& registry_;
  Binder binder_;
  std::size_t depth_ = 0;
  // The height of the value read last: 0 for a scalar, 1 for a composite of
  // scalars, one more per level of nesting.
  std::size_t height_ = 0;
  std::vector<std::string_view> strings_;
  std::vector<Value> objects_;  // the object table
  std::vector<Entry> entries_;  // and what is known of each
  std::vector<Class> classes_;
};

void traceFailure(const DecodeOptions& options, const DecodeError& e) {
  if (!options.trace) return;
  if (options.source.empty()) {
    rt::trace("[amf.decode]", e.text());
  } else {
    rt::trace("[amf.decode]", std::string(options.source) + ":", e.text());
  }
}

}  // namespace

// ---- Binder

void Binder::charge(std::size_t bytes) {
  if (!tryCharge(bytes)) {
    throw LimitError("the value takes more than " + std::to_string(maxBytes_) + " bytes of memory");
  }
}

void Binder::report(const ClassBinding& owner, const MemberBase& m, const Value& v, bool elements) {
  if (std::find(reported_.begin(), reported_.end(), &m) != reported_.end()) return;
  reported_.push_back(&m);
  std::string where = owner.alias() + "." + m.name() + ":";
  if (!source_.empty()) where = std::string(source_) + ": " + where;
  if (elements) {
    rt::trace("[amf.bind]", where, "elements that do not fit its type keep their default");
  } else {
    rt::trace("[amf.bind]", where, typePhrase(v.type()) + " does not fit its type; the default stays");
  }
}

// ---- Entry points

namespace {

// Decodes from the start of `bytes`; offsets in errors count from `base`.
Decoded<Value> run(std::span<const std::uint8_t> bytes, const DecodeOptions& options, std::size_t base,
                   std::size_t* end) {
  const Registry& reg = options.registry ? *options.registry : registry();
  DecodeError error;
  try {
    Reader r(bytes, options, reg);
    Value v = r.root();
    if (end) *end = r.position();
    return v;
  } catch (const Failure& f) {
    error = DecodeError{base + f.offset, f.message};
  } catch (const std::bad_alloc&) {
    error = DecodeError{base + bytes.size(), "out of memory"};
  }
  traceFailure(options, error);
  return error;
}

}  // namespace

Decoded<Value> decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  return run(bytes, options, 0, nullptr);
}

Decoded<Value> decode(rt::ByteArray& bytes, const DecodeOptions& options) {
  const std::size_t start = std::min(bytes.position(), bytes.length());
  std::size_t end = 0;
  auto v = run(bytes.span().subspan(start), options, start, &end);
  if (v) bytes.setPosition(start + end);
  return v;
}

namespace detail {
DecodeError wrongRoot(const Value& v, TypeKey want, const DecodeOptions& options) {
  const Registry& reg = options.registry ? *options.registry : registry();
  const std::string* alias = reg.aliasOf(want);
  std::string got = typePhrase(v.type());
  if (auto o = v.asObject())
    got = o->alias().empty() ? "an anonymous object" : "an object \"" + o->alias() + "\"";
  if (auto* r = v.asRecord()) got = "a record \"" + r->binding->alias() + "\"";
  DecodeError e{0, "the value is " + got + ", not a \"" + (alias ? *alias : std::string("?")) + "\""};
  traceFailure(options, e);
  return e;
}
}  // namespace detail

}  // namespace rt::amf
