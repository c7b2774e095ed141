#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Record.h"

namespace hotel {

class CustomerController;
class QueueMachine;

// Draws the guests of every line far enough apart to be told apart, with their clocks
// and signs clear of each other. The places the guests walk to stay as the lines lay
// them out (half a unit apart); only what is drawn of a guest (its child objects) moves
// out along the line, and follows smoothly when the line moves up.
// Put one in a level scene.
class LineSpread : public Component {
 public:
  float guestGap = 1.15f;   // world units between the centres of two drawn guests of a line
  float followRate = 8.0f;  // per second of game time: how quickly a drawn guest catches up
  HOTEL_FIELDS(guestGap, followRate)

  // How far the guest at `rank` places behind the front of a line is drawn from where it
  // stands, for places `step` apart: nothing when the places are already `gap` apart.
  static Vec3 DrawOffset(Vec3 step, int rank, float gap);
  // Where the guests of a line of `count` places are drawn (the front at `head`).
  static std::vector<Vec3> DrawnPlaces(Vec3 head, Vec3 step, int count, float gap);

  void Start() override;
  void LateUpdate() override;

 private:
  struct Drawn {
    Ref<CustomerController> guest;
    Vec3 applied;
    Vec3 wanted;
  };
  Drawn& Entry(CustomerController& guest);
  void Want(const std::vector<Ref<CustomerController>>& line, Vec3 step);

  std::vector<Drawn> drawn_;
  std::size_t hint_ = 0;  // the entry Entry found last
  std::vector<Ref<QueueMachine>> machines_;
};

}  // namespace hotel
