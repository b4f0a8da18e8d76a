#pragma once
// AudioList: the id table of one audio track. It maps a numeric id to a sound
// (a file path relative to the asset root, or a sound already decoded) and a
// list volume, and optional names to ids. A game's tables are subclasses that
// fill themselves in their constructors.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/sound/sound.h"

class AudioList {
 public:
  // A file path, or an embedded (already decoded) sound.
  using Entry = std::variant<std::string, std::shared_ptr<rt::sound::Sound>>;

  virtual ~AudioList() = default;

  // Sparse tables by id. Ids not present have no entry and play nothing.
  const std::map<unsigned, Entry>& audio() const { return audio_; }
  const std::map<unsigned, double>& volumes() const { return volumes_; }
  const std::map<std::string, unsigned, std::less<>>& audioNames() const { return audioNames_; }

  // The entry of an id, or null when the id has none.
  const Entry* entry(unsigned id) const;
  // The list volume of an id; 1 for an id without one.
  double volume(unsigned id) const;
  // The id a name was added with; 0 for a name that is not in the table.
  unsigned idOf(std::string_view name) const;

 protected:
  // Adding an id again replaces its entry and volume; a name added with it
  // earlier keeps pointing to it. An empty name adds no name.
  void addAudioFile(unsigned id, std::string path, double volume = 1, std::string_view name = {});
  void addAudioClass(unsigned id, std::shared_ptr<rt::sound::Sound> sound, double volume = 1,
                     std::string_view name = {});

  // _assetPath + name + extension; names are used as they are (spaces and
  // capitals kept).
  std::string getMP3Path(std::string_view name) const;
  std::string getOGGPath(std::string_view name) const;
  std::string getM4APath(std::string_view name) const;
  std::string getWAVPath(std::string_view name) const;

  // Folder of the table's files, ending in "/"; set by the subclass.
  std::string _assetPath;

 private:
  void add(unsigned id, Entry entry, double volume, std::string_view name);

  std::map<unsigned, Entry> audio_;
  std::map<unsigned, double> volumes_;
  std::map<std::string, unsigned, std::less<>> audioNames_;
};
