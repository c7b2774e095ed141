#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace hotel {

// The desktop's share sheet: a shared result is a picture (PNG) and a text file in the
// user's pictures folder, and the text on the clipboard. The window installs what it
// offers; a headless run shares the text without a picture.
class ShareSheet {
 public:
  struct Request {
    std::string subject;
    std::string text;
    std::string url;
    bool captureScreen = false;
  };
  enum class Result { Shared = 0, Failed = 1 };
  struct Outcome {
    Result result = Result::Failed;
    std::filesystem::path textFile;
    std::filesystem::path pictureFile;  // empty when no picture was taken
    bool onClipboard = false;
    std::string reason;  // why it failed
  };

  // What an open window offers. `capture` writes the frame drawn last (call it at the
  // end of a frame, before the window shows it) as PNG; `setClipboard` replaces the
  // clipboard's text. Both empty without a window.
  struct Display {
    std::function<bool(const std::filesystem::path&)> capture;
    std::function<bool(const std::string&)> setClipboard;
  };
  static Display& Installed();

  // Writes the share now (call at the end of a frame for the picture). `dataFolder` is
  // where it goes when the desktop names no pictures folder.
  static Outcome Share(const Request& request, const std::filesystem::path& dataFolder);

  // `xdg-user-dir PICTURES`, run directly (no shell); empty when it is missing, fails
  // or answers with no folder of its own (it names the home folder when none is set).
  static std::filesystem::path DesktopPicturesFolder();
  // The folder a share goes to: the desktop's pictures folder, created when missing,
  // else `dataFolder`.
  static std::filesystem::path Folder(const std::filesystem::path& dataFolder);

  static const char* ResultName(Result result) { return result == Result::Shared ? "Shared" : "Failed"; }
};

}  // namespace hotel
