/*
 * Turns the catalogue's JSON text into a map of clips by name and answers lookups in it. Load
 * fetches the text and hands it to Parse. Text without a clips object gives an empty catalogue,
 * while an entry without a usable file name costs just that entry.
 */
#include "platform/audio/AudioCatalog.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace hotel {

AudioCatalog AudioCatalog::Parse(const std::string& text) {
  AudioCatalog catalog;
  // With exceptions turned off, broken text gives a discarded value, which is not an object and so
  // fails the next test.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object() || !root.contains("clips") || !root["clips"].is_object()) {
    Log::Warning("audio: the clip catalogue has no \"clips\" object");
    return catalog;
  }
  for (const auto& [name, entry] : root["clips"].items()) {
    if (entry.is_object() && entry.value("silent", false) == true) {
      // Handled before the file check, since a silent clip needs no file.
      Clip quiet;
      quiet.silent = true;
      catalog.clips_[name] = quiet;
      continue;
    }
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
      Log::Warning("audio: clip '" + name + "' names no file");
      continue;
    }
    Clip clip;
    clip.file = entry["file"].get<std::string>();
    // A clip must not reach outside the audio folder.
    if (clip.file.empty() || clip.file.front() == '/' || clip.file.find("..") != std::string::npos) {
      Log::Warning("audio: clip '" + name + "' has a bad file name");
      continue;
    }
    if (auto l = entry.find("length"); l != entry.end() && l->is_number()) {
      const double v = l->get<double>();
      // Zero stands for an unknown length, so a negative one is stored as 0 too.
      clip.length = std::isfinite(v) && v > 0 ? v : 0;
    }
    if (auto m = entry.find("music"); m != entry.end() && m->is_boolean()) clip.music = m->get<bool>();
    catalog.clips_[name] = std::move(clip);
  }
  return catalog;
}

AudioCatalog AudioCatalog::Load(const Resources& assets) {
  auto text = assets.LoadText("audio/clips");
  if (!text) return {};
  return Parse(*text);
}

const AudioCatalog::Clip* AudioCatalog::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

double AudioCatalog::Length(const std::string& name) const {
  const Clip* c = Find(name);
  // An unknown clip reads the same as one without a length.
  return c ? c->length : 0;
}

}  // namespace hotel
