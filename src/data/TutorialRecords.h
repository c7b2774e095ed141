#pragma once

namespace hotel {

// Where the ids of completed one-shot events are kept: the player's save. The save's
// owner installs itself here once its data has loaded.
class TutorialRecords {
 public:
  virtual ~TutorialRecords() = default;
  virtual bool HasTutorial(int id) const = 0;
  // Appends the id and writes the save at once.
  virtual void AddTutorialAndSave(int id) = 0;

  static TutorialRecords* Current() { return current_; }
  static void SetCurrent(TutorialRecords* records) { current_ = records; }

 private:
  static inline TutorialRecords* current_ = nullptr;
};

}  // namespace hotel
