// The game's executable: its command line on the runtime's application,
// with the game session on it.
#include <memory>

#include "game/game_session.h"
#include "runtime/app/launch.h"

#ifndef ZM_STORE_PUBLIC_KEY
// An empty default lets the program build when the build defines no value; one defined there takes
// precedence.
#define ZM_STORE_PUBLIC_KEY ""
#endif
#ifndef ZM_MAKER_SITE
#define ZM_MAKER_SITE ""
#endif
#ifndef ZM_SPONSOR_SITE
#define ZM_SPONSOR_SITE ""
#endif

int main(int argc, char** argv) {
  const rt::app::LaunchInfo info{"zandermoor", "Zandermoor", "zandermoor", "ZANDERMOOR_ASSETS"};
  std::unique_ptr<GameSession> session;
  const int code = rt::app::launchMain(argc, argv, info, [&](rt::app::Application& app, rt::app::ExpansionFiles& files) {
    GameSession::Options options;
    options.settings.storePublicKey = ZM_STORE_PUBLIC_KEY;
    options.settings.makerSiteAddress = ZM_MAKER_SITE;
    options.settings.sponsorSiteAddress = ZM_SPONSOR_SITE;
    options.settings.program = info.program;
    // Kept in main's own variable, so the session outlives this callback; the options are moved
    // from here and must be complete before.
    session = std::make_unique<GameSession>(app, files, std::move(options));
  });
  // Ends the session before main returns, so before any static is destroyed; does nothing when the
  // callback never made one.
  session.reset();
  return code;
}
