/*
 * Keeps the two-way mapping between aliases and C++ types that decoding and encoding rely on. The
 * header's add() builds a ClassBinding and passes it to addBinding, which stores it in a
 * program-long list and then indexes it by alias and by type. Binding lookups return plain
 * pointers into that list, or null when nothing matches.
 */
#include "runtime/amf/record.h"

#include <cmath>

namespace rt::amf {

ClassBinding::ClassBinding(std::string alias, TypeKey type, std::string typeName, std::size_t size,
                           std::shared_ptr<void> (*factory)(), std::shared_ptr<void> (*copier)(const void*),
                           void (*resetter)(void*), std::vector<std::shared_ptr<const MemberBase>> members)
    : alias_(std::move(alias)),
      type_(type),
      typeName_(std::move(typeName)),
      size_(size),
      make_(factory),
      copy_(copier),
      reset_(resetter),
      members_(std::move(members)) {
  names_.reserve(members_.size());
  for (auto& m : members_) {
    names_.push_back(m->name());
    // The key is a view of the string inside the member object, which members_ keeps alive.
    byName_.emplace(m->name(), m.get());  // the first of a repeated name wins
  }
}

const MemberBase* ClassBinding::member(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

namespace {
// Every binding ever made; records hold plain pointers to theirs.
std::vector<std::unique_ptr<const ClassBinding>>& allBindings() {
  static std::vector<std::unique_ptr<const ClassBinding>> all;
  return all;
}
}  // namespace

bool Registry::addBinding(std::unique_ptr<const ClassBinding> owned) {
  if (contains(owned->alias())) return false;
  // Taken before the move below leaves `owned` null.
  const ClassBinding* b = owned.get();
  allBindings().push_back(std::move(owned));
  byType_.emplace(b->type(), b);  // keeps the first alias of a type
  // A type that addName saw first keeps that name here, though byType_ still gets this binding.
  aliasByType_.emplace(b->type(), b->alias());
  byAlias_.emplace(b->alias(), b);
  return true;
}

bool Registry::addName(std::string_view alias, TypeKey type) {
  if (contains(alias)) return false;
  names_.emplace(std::string(alias), type);
  aliasByType_.emplace(type, std::string(alias));
  return true;
}

const ClassBinding* Registry::find(std::string_view alias) const {
  auto it = byAlias_.find(alias);
  return it == byAlias_.end() ? nullptr : it->second;
}

const ClassBinding* Registry::bindingOf(TypeKey type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const std::string* Registry::aliasOf(TypeKey type) const {
  auto it = aliasByType_.find(type);
  return it == aliasByType_.end() ? nullptr : &it->second;
}

// Record aliases and plain type names share one namespace, so neither can reuse the other's.
bool Registry::contains(std::string_view alias) const {
  return byAlias_.find(alias) != byAlias_.end() || names_.find(alias) != names_.end();
}

// Empties only the indexes; the bindings stay in allBindings(), so pointers already handed out
// remain valid.
void Registry::clear() {
  byAlias_.clear();
  names_.clear();
  byType_.clear();
  aliasByType_.clear();
}

Registry& registry() {
  static Registry r;
  return r;
}

bool Codec<std::uint32_t>::read(Binder&, const Value& v, std::uint32_t& out) {
  auto d = v.asNumber();
  // NaN fails the trunc comparison and infinity the range check; 4294967295.0 passes, 1.5 and -1
  // do not, and `out` is then untouched.
  if (!d || std::trunc(*d) != *d || *d < 0 || *d > 4294967295.0) return false;
  out = static_cast<std::uint32_t>(*d);
  return true;
}

}  // namespace rt::amf
