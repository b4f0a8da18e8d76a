#pragma once
// Stand-in sounds: short tunes of sine notes, told apart by their pitch and
// rhythm, encoded as MP3 (44.1 kHz stereo).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct Note {
  double start = 0;   // seconds
  double length = 0;  // seconds
  double hz = 440;
  double level = 0.3;  // peak, 0..1
};

struct Tune {
  double seconds = 1;
  std::vector<Note> notes;
};

// The kinds of sound in the pack; each has its own shape, and `index` (the
// n-th file of the kind) picks a pitch so that two files of a kind differ.
// Effects and examine clips, being many, repeat their pitches after 25 and 20.
Tune musicTune(std::size_t index);     // four seconds of a looping arpeggio
Tune ambienceTune(std::size_t index);  // three seconds of a soft low chord
Tune effectTune(std::size_t index);    // a blip of a fifth of a second
Tune walkingTune(std::size_t index);   // footsteps, under a second
Tune examineTune(std::size_t index);   // a half-second chime
// The detective's remark on a fact marked suspicious (falling) or cleared
// (rising), told apart by `index`.
Tune remarkTune(int index, bool marked);
// A spoken line: syllables in the voice's own pitch for `seconds`.
Tune voiceTune(std::size_t voice, double seconds);
// A character's surprised sound: a quick rising call in the voice's pitch.
Tune surpriseTune(std::size_t voice, std::size_t index);

// The sample of channel `ch` at `frame` (44.1 kHz), each note with a short
// fade in and out.
float sampleOf(const Tune& tune, std::int64_t frame, int ch);

// Encodes the tune as an MP3 file; false when the encoder fails.
bool writeTune(const std::filesystem::path& path, const Tune& tune);

class Pack;

// A file of the pack and its tune.
struct ToneJob {
  std::string path;
  Tune tune;
};
// Claims the files in order (the manifest) and encodes them on a few
// threads; throws PackError naming a file the encoder fails on.
void writeTunes(Pack& pack, const std::vector<ToneJob>& jobs);

}  // namespace standin
