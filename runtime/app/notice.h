#pragma once
// Notices: a few things the player must be told, not only the log (a save
// that failed, a game that cannot start). Each goes to stderr, and to a
// desktop message box when the running application has a window. The box
// waits for the player; a notice is for what happens once or rarely.
//
//   rt::app::tellPlayer("The game could not be saved",
//                       "ZandermoorSave: no space left on the device ...");
//
// Tests set a sink that takes the notices in place of the box (stderr still
// gets them).
#include <functional>
#include <string>
#include <string_view>

namespace rt::app {

void tellPlayer(std::string_view title, std::string_view text);

using NoticeSink = std::function<void(const std::string& title, const std::string& text)>;
// Null puts the message box back.
void setNoticeSink(NoticeSink sink);

}  // namespace rt::app
