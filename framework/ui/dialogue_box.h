#pragma once
// DialogueBox: a yes/no or OK message box on the vector display list.
//
//   auto box = DialogueBox::create("Are you sure you want to DELETE save slot 2?",
//                                  [this](const std::any& slot) { wipe(std::any_cast<int>(slot)); },
//                                  nullptr, 2);
//   screenManager->display().vectorFore->addChild(box->graphic);
//
// The box loads the movie "DialogueBoxGraphic" of the menu folder and shows
// the movie's first child inside `graphic` once it has loaded: frame 1 with
// yes and no, frame 2 with a single OK, the message (simple HTML) in its text
// field "message". Each of "yesButton", "noButton" and "okButton" on that
// frame is listened to; OK acts as yes. A click goes no further; its callback
// gets the argument (an empty std::any when none was given), then the box
// closes: listeners off, the box out of `graphic`, `graphic` out of whatever
// holds it (nothing when that was emptied already), callbacks dropped.
//
// The box keeps itself alive from the time its movie has come until it
// closes, so a caller may let go of it. When the movie is missing or damaged,
// nothing is shown and no callback is ever called; a box let go of then takes
// its empty graphic off its layer. Taken off its layer by anyone else (the
// screen stack was cleared), the box closes at once and calls nothing.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"
#include "runtime/display/movie_clip.h"
#include "runtime/display/movie_file.h"

class DialogueBox : public std::enable_shared_from_this<DialogueBox> {
 public:
  using Callback = std::function<void(const std::any& argument)>;

  static constexpr const char* MOVIE_STEM = "DialogueBoxGraphic";
  static constexpr int FRAME_YES_NO = 1;
  static constexpr int FRAME_OK = 2;

  // Starts loading the movie; the box shows once it has come.
  static std::shared_ptr<DialogueBox> create(std::string message, Callback yes = nullptr,
                                             Callback no = nullptr, std::any argument = {},
                                             bool yesNoShown = true);
  ~DialogueBox();
  DialogueBox(const DialogueBox&) = delete;
  DialogueBox& operator=(const DialogueBox&) = delete;

  // The asset path of the movie.
  static std::string moviePath();

  // The sprite to add to a layer.
  const std::shared_ptr<rt::display::Sprite> graphic;

  const std::string& message() const { return _message; }
  bool yesNoShown() const { return _yesNo; }
  // The box clip, once loaded and until closed.
  const std::shared_ptr<rt::display::MovieClip>& box() const { return _box; }
  bool closed() const { return _closed; }
  // Closes the box without calling anything (an owner that leaves).
  void close();

 private:
  DialogueBox(std::string message, Callback yes, Callback no, std::any argument, bool yesNoShown);
  void startLoad();
  void onLoad(const std::shared_ptr<rt::display::Loader>& loader);
  void listenTo(const char* buttonName, void (DialogueBox::*handler)(rt::display::Event&));
  void onClickYes(rt::display::Event& e);
  void onClickNo(rt::display::Event& e);
  void answer(rt::display::Event& e, Callback DialogueBox::*which);

  std::string _message;
  Callback _yes;
  Callback _no;
  std::any _argument;
  bool _yesNo;
  bool _closed = false;
  std::shared_ptr<rt::display::Loader> _loader;
  std::shared_ptr<rt::display::MovieClip> _box;
  std::vector<rt::display::DisplayObjectPtr> _buttons;  // the buttons listened to
  std::shared_ptr<DialogueBox> _self;                   // kept alive while shown
};
