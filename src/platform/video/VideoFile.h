#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hotel {

// A video or a still picture decoded with FFmpeg's libraries, one frame at a time, into
// RGBA rows. Frames are decoded only when asked for, so a clock without a window costs
// only the opening.
class VideoFile {
 public:
  // Larger pictures are refused: a creative is at most a screen's worth.
  static constexpr int kMaxSide = 4096;

  static std::unique_ptr<VideoFile> Open(const std::filesystem::path& path, std::string* error);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  double Duration() const { return duration_; }  // 0 for a still picture
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The frame showing at `seconds` (clamped to the video), or null when none decodes.
  // Going back in time starts decoding again from the beginning.
  const std::vector<std::uint8_t>* FrameAt(double seconds);
  // Counts the frames turned into pixels so far (a new number means new pixels).
  std::uint64_t FrameSerial() const { return serial_; }

 private:
  struct Impl;
  explicit VideoFile(std::unique_ptr<Impl> impl);
  bool DecodeNext();
  std::unique_ptr<Impl> impl_;
  double duration_ = 0;
  int width_ = 0, height_ = 0;
  double shownTime_ = -1;  // start time of the frame in `pixels_`
  double nextTime_ = -1;   // start time of the decoded frame waiting to show
  bool ended_ = false;
  bool hasWaiting_ = false;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t serial_ = 0;
};

}  // namespace hotel
