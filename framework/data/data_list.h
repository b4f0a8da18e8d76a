#pragma once
// DataList: the records of one kind, in the order the table added them (the
// save order), with lookups by id and by name. DataListOf<Item> is the typed
// face every list kind uses; only it can add items, so every item of a
// DataListOf<Item> is an Item.
//
// Records are shared: whoever keeps one (a screen, a pending delay) keeps it
// alive after the tables were rebuilt, and it is then a harmless copy of an
// old state.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_item.h"

class DataList {
 public:
  virtual ~DataList() = default;
  DataList(const DataList&) = delete;
  DataList& operator=(const DataList&) = delete;

  const std::vector<std::shared_ptr<DataItem>>& items() const { return _items; }
  std::shared_ptr<DataItem> itemByID(std::uint32_t id) const;
  std::shared_ptr<DataItem> itemByName(std::string_view name) const;

 protected:
  // weight × n ÷ d, truncated; 0 when d is 0 (a completion part).
  static unsigned share(std::uint64_t weight, std::uint64_t n, std::uint64_t d) {
    return d == 0 ? 0u : static_cast<unsigned>(weight * n / d);
  }

  // The items by id, each id once (the last item added with it), in
  // ascending id order.
  const std::map<std::uint32_t, std::shared_ptr<DataItem>>& idLookup() const { return _idLookup; }

 private:
  template <class Item>
  friend class DataListOf;
  DataList() = default;
  // Appends the item and registers it under its id and name; a later item
  // with the same id or name takes over that entry, both stay in items.
  void addItem(std::shared_ptr<DataItem> item);

  std::vector<std::shared_ptr<DataItem>> _items;
  std::map<std::uint32_t, std::shared_ptr<DataItem>> _idLookup;
  std::map<std::string, std::shared_ptr<DataItem>, std::less<>> _nameLookup;
};

template <class Item>
class DataListOf : public DataList {
 public:
  // None when no item has that id or name.
  std::shared_ptr<Item> byID(std::uint32_t id) const {
    return std::static_pointer_cast<Item>(itemByID(id));
  }
  std::shared_ptr<Item> byName(std::string_view name) const {
    return std::static_pointer_cast<Item>(itemByName(name));
  }
  // The item at a row position (save order); none past the end.
  std::shared_ptr<Item> itemAt(std::size_t index) const {
    return index < items().size() ? std::static_pointer_cast<Item>(items()[index]) : nullptr;
  }
  std::size_t size() const { return items().size(); }

 protected:
  DataListOf() = default;
  std::shared_ptr<Item> addItem(std::shared_ptr<Item> item) {
    DataList::addItem(item);
    return item;
  }
  // Calls fn(Item&) for the lookup's items in ascending id order.
  template <class Fn>
  void forEachByID(Fn&& fn) const {
    for (const auto& [id, item] : idLookup()) fn(static_cast<Item&>(*item));
  }
  // Facts found and facts in all over the items that count.
  struct FactCount {
    std::uint64_t found = 0;
    std::uint64_t all = 0;
  };
  template <class Counts>
  FactCount countFacts(Counts&& counts) const {
    FactCount n;
    for (const auto& item : items()) {
      const auto& typed = static_cast<const Item&>(*item);
      if (!counts(typed)) continue;
      n.found += typed.getInfoFoundNum();
      n.all += typed.infoNum;
    }
    return n;
  }

  // Links the members, in ascending id order, into a ring through nextFound
  // and prevFound; a ring of one points at itself. Items outside the ring
  // keep their links.
  template <class IsMember>
  void rebuildRing(IsMember&& isMember) const {
    Item* first = nullptr;
    Item* last = nullptr;
    forEachByID([&](Item& item) {
      if (!isMember(item)) return;
      if (!first) {
        first = &item;
      } else {
        item.prevFound = last->id;
        last->nextFound = item.id;
      }
      last = &item;
    });
    if (!first) return;
    last->nextFound = first->id;
    first->prevFound = last->id;
  }
};
