#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Record.h"
#include "platform/video/VideoFile.h"

namespace hotel {

// A UI element that shows a video or a picture file, fitted inside its rectangle. Its
// clock runs on real time (virtual in the simulator); pixels are decoded only when the
// window asks for them, so without a window a video just lasts its length.
class MoviePicture : public Component {
 public:
  bool loop = false;
  HOTEL_FIELDS(loop)

  // Opens `path` and starts at its beginning; false (logged) when it cannot be shown.
  bool Play(const std::string& path);
  void Stop();
  bool HasPicture() const { return video_ != nullptr; }
  double Duration() const;  // 0 for a picture or nothing
  double Position() const { return position_; }
  bool Finished() const;
  // Window side: the frame for now (null when there is none), its size and serial.
  const std::vector<std::uint8_t>* Pixels(int* width, int* height, std::uint64_t* serial);
  std::uint64_t id() const { return id_; }

  void Update() override;
  ~MoviePicture() override;

 private:
  std::unique_ptr<VideoFile> video_;
  double position_ = 0;
  std::uint64_t id_ = NextId();
  static std::uint64_t NextId();
};

}  // namespace hotel
