#pragma once
#include "platform/Component.h"

namespace hotel {

// Marks its object as a queued lobby pop-up: it joins the queue when created and
// tells the queue when it leaves, whether destroyed or released without destruction.
class QueuePopup : public Component {
 public:
  // Destroys the pop-up's object (for the end of a closing animation).
  void DestroyOnComplete();
  // Lets the queue go on while the object stays.
  void FakeDestroy();

  void Awake() override;
  void OnDestroy() override;

 private:
  void Release();
  bool queued_ = false;
  bool released_ = false;
};

}  // namespace hotel
