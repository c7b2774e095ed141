/*
 * Checks that sparsely equipped queue machines still bring a guest through their service. Each
 * test creates its machines, opens the level, hands over guests in the state the machine expects
 * and then has them served. The outcome is read from the guest's state or counters, or from the
 * guest being gone.
 */
#include <gtest/gtest.h>

#include "machines/queue/QueueWorld.h"

namespace hotel::test {
namespace {

// Machines as a scene might leave them: no clocks, pictures, animations, line heads or
// linked station. They still take guests, work and serve.
class BareMachine : public QueueWorld {
 protected:
  // Fills in the id, assistant and desk table while the object is inactive, so activation sees
  // them. The machine data goes in first, under the same id.
  template <class T>
  T* Bare(int id) {
    AddMachineData(id, 1, {1}).activeTimes = {10};
    GameObject* obj = Make("Bare");
    obj->SetActive(false);
    obj->transform.localPosition = {2, 0, 0};
    T* m = obj->AddComponent<T>();
    m->id = id;
    m->character = assistant;
    m->receiptTableId = kDesk;
    obj->SetActive(true);
    return m;
  }
  // The reception, once the machines are there.
  void Open() {
    AddFactory();
    StartLevel();
  }
  // Waits until the guest is in the line, since a tap on an empty line starts no work.
  // CompleteWork is then called directly, so the service does not hinge on the assistant finishing
  // in 1.5 s. The last 2 s let the guest's next steps run before the caller checks. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void Serve(QueueMachine* m, CustomerController* g) {
    ASSERT_TRUE(RunUntil([&] { return Listed(m->queueCustomers, g); }));
    m->OnSelect();
    RunFor(1.5);
    m->CompleteWork();
    RunFor(2);
  }
};

TEST_F(BareMachine, Gate) {
  auto* m = Bare<WelcomeGate>(kGateId);
  Open();
  CustomerController* g = AddWalker({0, -2, 0});
  m->TakeCustomer(g);
  Serve(m, g);
  EXPECT_EQ(g->preCheckInCompleted, 1);
}

TEST_F(BareMachine, Fire) {
  auto* m = Bare<Fireplace>(kFireId);
  Open();
  CustomerData frozen;
  frozen.preCheckIn = 1;
  CustomerController* g = AddWalker({0, -2, 0}, frozen);
  m->TakeCustomer(g);
  Serve(m, g);
  RunFor(7);
  EXPECT_EQ(g->state, CustomerState::PreCheckIn);
}

TEST_F(BareMachine, Garden) {
  auto* m = Bare<FlowerGarden>(kGardenId);
  Open();
  CustomerController* g = AddWalker({0, -2, 0});
  g->state = CustomerState::PreOrder;
  m->TakeCustomer(g);
  Serve(m, g);
  EXPECT_EQ(g->state, CustomerState::Ordering);
}

TEST_F(BareMachine, Stall) {
  auto* m = Bare<SouvenirStall>(kStallId);
  Open();
  CustomerController* g = AddWalker({0, -2, 0});
  g->state = CustomerState::AfterOrder;
  m->TakeCustomer(g);
  // A stall starts the level empty and is not worked without stock.
  m->Refill();
  Serve(m, g);
  EXPECT_EQ(g->state, CustomerState::PreCheckOut);
}

TEST_F(BareMachine, FloatsAndTaxi) {
  auto* floats = Bare<FloatStorage>(kFloatId);
  auto* stand = Bare<TaxiMachine>(kTaxiId);
  Open();
  CustomerController* a = AddWalker({0, -2, 0});
  CustomerController* b = AddWalker({0, -3, 0});
  Ref<CustomerController> first(a), second(b);
  a->state = b->state = CustomerState::AfterCheckOut;
  floats->TakeCustomer(a);
  stand->TakeCustomer(b);
  Serve(floats, a);
  // Serve waited for the first guest only, so the second one's arrival needs its own wait.
  ASSERT_TRUE(RunUntil([&] { return Listed(stand->queueCustomers, b); }));
  stand->CompleteWork();
  ASSERT_TRUE(RunUntil([&] { return Gone(first) && Gone(second); }));
}

}  // namespace
}  // namespace hotel::test
