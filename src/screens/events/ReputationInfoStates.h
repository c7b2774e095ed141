#pragma once
#include <string>
#include <vector>

#include "platform/Record.h"
#include "platform/RefJson.h"
#include "platform/Routine.h"
#include "platform/ui/ScreenState.h"
#include "platform/ui/Text.h"

namespace hotel {

// The notice that a hotel's reputation event is coming ("EventNoticeState"); the first
// one a player sees also says what the event is.
class ReputationNoticeState : public ScreenState {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time

  Ref<Text> heading, message;
  Ref<GameObject> firstTimeLine;
  Ref<GameObject> popupHolder;
  std::vector<Ref<Text>> labels;  // fixed texts, by labelKeys
  std::vector<std::string> labelKeys;
  HOTEL_FIELDS_WITH_BASE(ScreenState, labels, labelKeys, heading, message, firstTimeLine, popupHolder)

  struct Request {
    std::string text;
    bool firstTime = false;
  };
  static Request& Requested();

  void OnClickClose();
  void OnEnter() override;
  void OnExit() override;

 private:
  bool closing_ = false;
};

// How the event works, page by page ("EventTutorialState"): shown when an event opens,
// and from the event panel's help button, which it goes back to.
class ReputationTutorialState : public ScreenState {
 public:
  static constexpr double kCloseSeconds = 0.25;  // real time

  std::vector<Ref<GameObject>> pages;
  Ref<Text> heading, nextLabel;
  Ref<GameObject> popupHolder;
  std::vector<Ref<Text>> labels;  // fixed texts, by labelKeys
  std::vector<std::string> labelKeys;
  HOTEL_FIELDS_WITH_BASE(ScreenState, labels, labelKeys, pages, heading, nextLabel, popupHolder)

  struct Request {
    bool firstTime = false;
    int backToEvent = 0;  // the event panel to go back to; 0: none
  };
  static Request& Requested();

  int Page() const { return page_; }
  void OnClickNext();
  void OnEnter() override;
  void OnExit() override;

 private:
  void ShowPage(int page);
  int page_ = 0;
  int backToEvent_ = 0;
  bool closing_ = false;
};

}  // namespace hotel
