#pragma once
// Video streams: a file played by a path relative to the install directory,
// or a whole file held in memory. The picture is decoded on the frame thread,
// paced by rt::clock(), into a buffer that a display object shows; the sound
// goes through the mixer.
//
// Reports arrive as onStatus events during a frame, never from within the
// call that caused them, so a caller can play and then start listening:
//   - PlayStarted: the file opened and plays;
//   - PlayStopped, then BufferEmpty: the real end of the stream (a slow read
//     never reports an empty buffer);
//   - NotFound: no such file (or a path outside the install directory);
//   - Unplayable: a file that cannot be read as video, or from which nothing
//     could be decoded.
// NotFound and Unplayable are final: nothing else is reported for that play,
// so a player must treat them as the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/geom.h"
#include "runtime/core/signal.h"

namespace rt::video {

enum class Status { PlayStarted, PlayStopped, BufferEmpty, NotFound, Unplayable };

// The text of a status for traces: "play-started", "play-stopped",
// "buffer-empty", "not-found", "unplayable".
std::string_view statusCode(Status s);

struct Report {
  Status status;
  std::string message;  // says which file, and why for the failures
};

struct Metadata {
  double duration = 0;  // seconds
  int width = 0, height = 0;
  double frameRate = 0;
};

class Stream {
 public:
  virtual ~Stream() = default;

  // Plays a file, given by a path relative to the install directory, from its
  // start. Whatever played before is closed first.
  virtual void play(const std::string& relativePath) = 0;
  // Plays a whole file held in memory, from its start.
  virtual void playBytes(std::vector<std::uint8_t> bytes) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Moves to `seconds` from the start. Paused, it stays paused there; at the
  // end, it plays on from there.
  virtual void seek(double seconds) = 0;
  // Stops and releases the file. No report comes after a close.
  virtual void close() = 0;

  // Seconds into the stream (0 before playing).
  virtual double time() const = 0;
  // Seconds, from the metadata; 0 until the metadata has been reported.
  virtual double duration() const = 0;

  // The picture: premultiplied ARGB32 in native byte order (cairo's
  // CAIRO_FORMAT_ARGB32), width() × height(), 4 × width() bytes a row. Empty
  // before the first picture and after close().
  virtual std::span<const std::uint32_t> pixels() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;

  Signal<const Report&> onStatus;
  // Once a play, after PlayStarted, when the file gives its duration.
  Signal<const Metadata&> onMetadata;
  // The picture has changed.
  Signal<> onFrame;
};

// A hardware video plane: a region of the screen a stream is shown in,
// composited by the device beneath the stage.
class Plane {
 public:
  virtual ~Plane() = default;
  virtual void setViewport(const Rectangle& stagePixels) = 0;
  // Shows `stream` (null detaches).
  virtual void attach(std::shared_ptr<Stream> stream) = 0;
};

// The device's planes. None on desktop; tests install fakes.
const std::vector<std::shared_ptr<Plane>>& planes();
void setPlanes(std::vector<std::shared_ptr<Plane>> planes);

// Service locator for new streams. Until installDefaultServices() (or a test's
// factory) is installed, makeStream gives null.
using StreamFactory = std::function<std::shared_ptr<Stream>()>;
void setStreamFactory(StreamFactory factory);
std::shared_ptr<Stream> makeStream();

// Installs the real streams, reading files below `installDir`.
void installDefaultServices(std::string installDir);

}  // namespace rt::video
