// The game's executable: its command line on the runtime's application. The
// entry class comes later; until then the stage runs empty.
#include "runtime/app/launch.h"

int main(int argc, char** argv) {
  const rt::app::LaunchInfo info{"zandermoor", "Zandermoor", "zandermoor", "ZANDERMOOR_ASSETS"};
  return rt::app::launchMain(argc, argv, info, [](rt::app::Application& app, rt::app::ExpansionFiles&) {
    app.gpu().start();
  });
}
