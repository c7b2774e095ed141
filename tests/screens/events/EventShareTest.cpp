/*
 * Checks what a share leaves behind: the folder chosen for its files, their text and picture, the
 * clipboard, and what the event's end panel then says. The Share fixture points the environment at
 * a temporary home and installs capture and clipboard hooks that write into its own members, so
 * both are undone when a test ends. The first two tests call ShareSheet directly and read the
 * outcome at once. The last two share from a running game, where frames have to pass before the
 * callbacks or the panel's note are looked at.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "events/EventWorld.h"
#include "platform/ShareSheet.h"

namespace hotel::test {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The desktop as a player's session has it: a home folder, a user-dirs file, the
// window's capture and clipboard (the window writes the frame it drew; here, bytes).
class Share : public EventWorld {
 protected:
  // The old values are taken before anything is set. A variable that did not exist is kept as
  // nullopt, so that it can be removed again later instead of being left empty. PATH is saved too
  // because one case of the folder test replaces it.
  Share() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "PATH"}) {
      const char* v = std::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    // Both hooks hold this fixture's pointer, so they must be cleared before it goes away.
    // Returning true reports the step as done.
    ShareSheet::Installed() = {[this](const std::filesystem::path& f) {
                                 ++captures;
                                 // The hex escape ends at P, which is no hex digit, so the file
                                 // begins with the byte 0x89 followed by PNG.
                                 std::ofstream(f, std::ios::binary) << "\x89PNG picture";
                                 return true;
                               },
                               [this](const std::string& t) {
                                 clipboard = t;
                                 return true;
                               }};
  }
  ~Share() override {
    ShareSheet::Installed() = {};
    for (const auto& [name, v] : saved) {
      if (v) setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // Writes the value as it stands: $HOME goes into the file unexpanded, and resolving it is left
  // to whoever reads the file. The config folder is created each time because a test may have
  // removed it.
  void PicturesAt(const std::string& value) {
    std::filesystem::create_directories(home.path() / "config");
    std::ofstream(home.path() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << value << "\"\n";
  }

  TempDir home;
  int captures = 0;
  std::string clipboard;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(Share, TheShareGoesToTheDesktopsPicturesFolderElseTheDataFolder) {
  const std::filesystem::path data = home.path() / "data";
  struct Case {
    std::string userDirs;  // empty: no user-dirs file
    bool noProgram;
    std::filesystem::path expected;
  };
  const std::vector<Case> cases = {
      {"$HOME/Pics", false, home.path() / "Pics"},  // made when missing
      {"", false, data},                            // the desktop names only the home folder
      {"$HOME/", false, data},
      {"$HOME/Pics", true, data},  // no xdg-user-dir
      {"relative/Pics", false, data},
  };
  for (const Case& c : cases) {
    // Each case starts without a config folder; otherwise the case with no user-dirs file would
    // still see the one before it.
    std::filesystem::remove_all(home.path() / "config");
    if (!c.userDirs.empty()) PicturesAt(c.userDirs);
    // The temporary home holds no programs, so a search along this PATH finds none. PATH is put
    // back after the check because the next case needs the real one.
    if (c.noProgram) setenv("PATH", home.path().c_str(), 1);
    EXPECT_EQ(ShareSheet::Folder(data), c.expected) << c.userDirs;
    for (const auto& [name, v] : saved)
      if (name == "PATH" && v) setenv("PATH", v->c_str(), 1);
  }
  // Nothing in the test creates Pics, so asking for the folder must have made it.
  EXPECT_TRUE(std::filesystem::is_directory(home.path() / "Pics"));
}

TEST_F(Share, AShareWritesThePictureAndTheTextAndPutsTheTextOnTheClipboard) {
  PicturesAt("$HOME/Pics");
  const ShareSheet::Outcome out =
      ShareSheet::Share({"Subject", "Body", "https://example.test/store", true}, home.path() / "data");
  ASSERT_EQ(out.result, ShareSheet::Result::Shared);
  EXPECT_EQ(out.textFile.parent_path(), home.path() / "Pics");
  // The subject is followed by a blank line, then the body and the link each on a line of their
  // own. The clipboard gets the same text.
  EXPECT_EQ(ReadAll(out.textFile), "Subject\n\nBody\nhttps://example.test/store\n");
  EXPECT_EQ(ReadAll(out.pictureFile).substr(0, 4), "\x89PNG");
  EXPECT_EQ(clipboard, "Subject\n\nBody\nhttps://example.test/store\n");
  EXPECT_TRUE(out.onClipboard);

  // A second share in the same second keeps the first one's files.
  const ShareSheet::Outcome second = ShareSheet::Share({"S", "B", "", false}, home.path() / "data");
  EXPECT_NE(second.textFile, out.textFile);
  EXPECT_TRUE(second.pictureFile.empty());  // no capture asked
  EXPECT_EQ(captures, 1);
  EXPECT_TRUE(std::filesystem::exists(out.textFile));

  // Headless: no picture, the text still shared.
  ShareSheet::Installed() = {};
  const ShareSheet::Outcome headless = ShareSheet::Share({"S", "B", "", true}, home.path() / "data");
  EXPECT_EQ(headless.result, ShareSheet::Result::Shared);
  EXPECT_TRUE(headless.pictureFile.empty());
  EXPECT_FALSE(headless.onClipboard);

  // Nowhere to write: a failure, not a success.
  std::ofstream(home.path() / "blocked") << "a file";
  // Without the config the share falls back to the data folder it is given, and that path is a
  // plain file here, so nothing can be created under it.
  std::filesystem::remove_all(home.path() / "config");
  const ShareSheet::Outcome failed = ShareSheet::Share({"S", "B", "", false}, home.path() / "blocked");
  EXPECT_EQ(failed.result, ShareSheet::Result::Failed);
  EXPECT_FALSE(failed.reason.empty());
}

TEST_F(Share, EachShareRunsItsOwnSuccessCallback) {
  PicturesAt("$HOME/Pics");
  Boot();
  std::vector<std::string> ran;
  // Both shares are asked for before a frame runs, so a single slot for the callback would lose
  // the first. Only the first asks for a picture, hence one capture.
  events()->ShareToFacebook("a", "first", "", true, [&] { ran.push_back("first"); });
  events()->ShareToFacebook("b", "second", "", false, [&] { ran.push_back("second"); });
  Frames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(captures, 1);
}

TEST_F(Share, TheEndPanelsShareSaysWhereTheFilesWentAndThenCloses) {
  PicturesAt("$HOME/Pics");
  OpenLobby([&] {
    WinLevels(1, 8);
    data()->gameData->eventProgresses = {Record(3, 2, {1, 2}, 80)};
  });
  ASSERT_TRUE(WaitForSub("EventEndState"));
  RunReal(1);
  ASSERT_TRUE(Press(std::string(kSub) + "EventEndState/Panel/ShareButton"));
  Frames(2);
  const std::string note = TextAt(std::string(kSub) + "EventEndState/Panel/ShareNote");
  EXPECT_NE(note.find((home.path() / "Pics").string()), std::string::npos) << note;
  EXPECT_NE(note.find("clipboard"), std::string::npos) << note;
  EXPECT_TRUE(Logged("ere_share_result"));
  EXPECT_NE(clipboard.find("Reputation to uphold"), std::string::npos);
  EXPECT_FALSE(Shown(std::string(kSub) + "EventEndState/Panel/ShareButton"));
  // The text file lies in the same folder, so only files ending in .png are counted.
  int pngs = 0;
  for (const auto& f : std::filesystem::directory_iterator(home.path() / "Pics"))
    pngs += f.path().extension() == ".png";
  EXPECT_EQ(pngs, 1);
  // An empty name means no sub screen is open. Nothing is pressed here: the panel has to close by
  // itself within six seconds.
  ASSERT_TRUE(WaitForSub("", 6));
}

}  // namespace
}  // namespace hotel::test
