/*
 * Registers each item in two lookups and the row vector, all sharing ownership of one object.
 */
#include "framework/data/data_list.h"

std::shared_ptr<DataItem> DataList::itemByID(std::uint32_t id) const {
  auto it = _idLookup.find(id);
  return it == _idLookup.end() ? nullptr : it->second;
}

std::shared_ptr<DataItem> DataList::itemByName(std::string_view name) const {
  auto it = _nameLookup.find(name);
  return it == _nameLookup.end() ? nullptr : it->second;
}

void DataList::addItem(std::shared_ptr<DataItem> item) {
  if (!item) return;
  _idLookup[item->id] = item;
  _nameLookup.insert_or_assign(item->name, item);
  // The move comes last because both lookups above still need the pointer.
  _items.push_back(std::move(item));
}
