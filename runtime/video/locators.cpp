/*
 * Keeps one stream factory and one plane list for the whole process. A factory must be installed,
 * by setStreamFactory or installDefaultServices, before makeStream can give a stream; each
 * makeStream call runs it again.
 */
#include "runtime/video/decoder_stream.h"
#include "runtime/video/video.h"

namespace rt::video {
namespace {

// Built on the first call, so code run during another file's static initialisation finds it
// constructed.
StreamFactory& factorySlot() {
  static StreamFactory f;
  return f;
}

std::vector<std::shared_ptr<Plane>>& planeList() {
  static std::vector<std::shared_ptr<Plane>> p;
  return p;
}

}  // namespace

std::string_view statusCode(Status s) {
  switch (s) {
    case Status::PlayStarted:
      return "play-started";
    case Status::PlayStopped:
      return "play-stopped";
    case Status::BufferEmpty:
      return "buffer-empty";
    case Status::NotFound:
      return "not-found";
    case Status::Unplayable:
      return "unplayable";
  }
  return "unknown";
}

const std::vector<std::shared_ptr<Plane>>& planes() { return planeList(); }
void setPlanes(std::vector<std::shared_ptr<Plane>> p) { planeList() = std::move(p); }

void setStreamFactory(StreamFactory factory) { factorySlot() = std::move(factory); }

std::shared_ptr<Stream> makeStream() { return factorySlot() ? factorySlot()() : nullptr; }

void installDefaultServices(std::string installDir) {
  // The lambda owns the path and passes a copy each time.
  setStreamFactory([dir = std::move(installDir)] { return DecoderStream::create(dir); });
}

}  // namespace rt::video
