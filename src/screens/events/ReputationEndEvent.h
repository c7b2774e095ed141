#pragma once
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/ShareSheet.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The event's closing panel ("EventEndState"): the stars reached, a word on them, and
// a share of the result (a picture and the text in the pictures folder, the text on the
// clipboard); the panel says where the files went.
class ReputationEndEvent : public ScreenState {
 public:
  static constexpr double kFirstStarSeconds = 0.35;  // real time
  static constexpr double kStarSeconds = 0.2;
  static constexpr double kHighlightSeconds = 0.1;
  static constexpr double kCloseSeconds = 0.15;
  static constexpr double kSharedReadSeconds = 4;  // the note of where the share went stays this long

  Ref<GameObject> shareBtn;
  std::vector<Ref<GameObject>> stars;
  std::vector<Ref<GameObject>> highlights;
  Ref<Text> description;
  Ref<Text> shareNote;
  int milestone = 0;
  Ref<GameObject> popupHolder;

  std::vector<Ref<Text>> labels;  // fixed texts, by labelKeys
  std::vector<std::string> labelKeys;
  HOTEL_FIELDS_WITH_BASE(ScreenState, labels, labelKeys, shareBtn, stars, highlights, description, shareNote, milestone,
                         popupHolder)

  // The stars the next opening shows, and its hotel (for the reports).
  static int& RequestedMilestone();
  static int& RequestedHotel();

  void InitPanel(int stars);
  void OnClickClose();
  void OnClickShare();
  // What the note says after a share.
  static std::string ShareNoteText(const ShareSheet::Outcome& outcome);

  void OnEnter() override;
  void OnExit() override;

 private:
  void Close();
  static Routine ShowStars(Ref<ReputationEndEvent> self);
  static Routine CloseLater(Ref<ReputationEndEvent> self, double delay);
  int hotel_ = 1;
  bool closing_ = false;
  bool sharing_ = false;
};

}  // namespace hotel
