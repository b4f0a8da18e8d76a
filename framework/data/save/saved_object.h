#pragma once
// SavedObject: the saved fields of one record, by name, in the order they
// were written. A value is a flag, a whole number or a flag list.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/data/bool_list.h"

using SavedValue = std::variant<bool, std::uint32_t, BoolList>;

class SavedObject {
 public:
  // The value of a field; none when the object does not hold it.
  const SavedValue* find(std::string_view name) const {
    for (const auto& [key, value] : fields)
      if (key == name) return &value;
    return nullptr;
  }
  // Replaces the field's value, or appends the field.
  void set(std::string_view name, SavedValue value) {
    for (auto& [key, v] : fields)
      if (key == name) {
        v = std::move(value);
        return;
      }
    fields.emplace_back(std::string(name), std::move(value));
  }

  bool operator==(const SavedObject&) const = default;

  std::vector<std::pair<std::string, SavedValue>> fields;
};
