#pragma once
#include <map>
#include <optional>
#include <string>

namespace hotel {

class Resources;

// The game's clips by name, read from assets/audio/clips.json:
//   {"clips": {"button_click": {"file": "sfx/button_click.ogg", "length": 0.12}, ...}}
// A clip marked "silent": true is known and plays nothing.
// `length` is the clip's duration in seconds; looping lifetimes are counted in it.
class AudioCatalog {
 public:
  struct Clip {
    std::string file;  // relative to the catalogue's folder
    double length = 0;
    bool music = false;
    bool silent = false;  // known, and meant to play nothing
  };

  // Parses the catalogue text; bad entries are skipped with a warning.
  static AudioCatalog Parse(const std::string& text);
  // The catalogue of the assets folder, or an empty one when it is missing or unreadable.
  static AudioCatalog Load(const Resources& assets);

  const Clip* Find(const std::string& name) const;
  double Length(const std::string& name) const;
  const std::map<std::string, Clip>& clips() const { return clips_; }

 private:
  std::map<std::string, Clip> clips_;
};

}  // namespace hotel
