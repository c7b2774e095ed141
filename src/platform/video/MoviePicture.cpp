/*
 * Keeps a playback clock for one open file: Update advances it, and Pixels hands it to the
 * decoder, which does work only then. Play replaces the file and rewinds the clock even when
 * opening fails.
 */
#include "platform/video/MoviePicture.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/video/VideoFile.h"

namespace hotel {

std::uint64_t MoviePicture::NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

MoviePicture::~MoviePicture() = default;

bool MoviePicture::Play(const std::string& path) {
  std::string error;
  video_ = VideoFile::Open(path, &error);
  position_ = 0;
  if (!video_) Log::Warning("cannot show " + error);
  return video_ != nullptr;
}

void MoviePicture::Stop() { video_.reset(); }

double MoviePicture::Duration() const { return video_ ? video_->Duration() : 0; }

// A still picture has length 0, so without loop it counts as finished at once.
bool MoviePicture::Finished() const { return !video_ || (!loop && position_ >= video_->Duration()); }

void MoviePicture::Update() {
  if (!video_ || video_->Duration() <= 0) return;
  position_ += Time::unscaledDeltaTime();
  // A loop restarts at exactly 0 and drops any overshoot; otherwise the clock rests on the length,
  // which Finished tests for.
  if (position_ >= video_->Duration()) position_ = loop ? 0 : video_->Duration();
}

const std::vector<std::uint8_t>* MoviePicture::Pixels(int* width, int* height, std::uint64_t* serial) {
  if (!video_) return nullptr;
  const auto* frame = video_->FrameAt(position_);
  if (width) *width = video_->Width();
  if (height) *height = video_->Height();
  if (serial) *serial = video_->FrameSerial();
  return frame;
}

}  // namespace hotel
