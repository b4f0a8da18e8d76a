#pragma once
// Vrim clips and area files as JSON descriptions and back (docs/vrim.md).
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "library/vrim/data/vrim_clip.h"

namespace vrimtool {

// The fault and where it lies: "timelines[0].frames[2].layers[1]: ...".
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The alias and members of an area's animation file.
inline constexpr const char* kAreaAlias = "com.mirrowood.quorvell.screens.area.AreaVrimData";
inline const std::vector<std::string>& areaMembers() {
  static const std::vector<std::string> names{"back", "anim", "char", "game", "hint", "move", "menu"};
  return names;
}

// One clip, or an area's clips by member (null for a member it lacks).
struct Description {
  std::shared_ptr<VrimClip> clip;
  std::vector<std::pair<std::string, std::shared_ptr<VrimClip>>> area;
  bool isArea() const { return !clip; }
};

// Throws DescriptionError.
Description fromJson(const nlohmann::json& j);
nlohmann::ordered_json clipToJson(const VrimClip& clip);
nlohmann::ordered_json toJson(const Description& d);
// Indented, with lists of numbers and text on one line.
std::string printJson(const nlohmann::ordered_json& j);

}  // namespace vrimtool
