/*
 * Sends a served guest off by taxi. The taxi gets its stop, its exit and its guest, while the
 * guest gets a matching script: walk to the stop, wait for the ride, disappear.
 */
#include "machines/TaxiMachine.h"

#include "gameplay/CustomerController.h"
#include "machines/Taxi.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hotel {

void TaxiMachine::SendOff(CustomerController* guest) {
  const Vec3 stop = PositionOf(taxiWaitPos);
  Template* tpl = taxiTemplate.Get();
  Scene* scene = gameObject().scene();
  GameObject* car = tpl && scene ? tpl->Instantiate(*scene, PositionOf(spawnPoint)) : nullptr;
  Taxi* taxi = car ? car->GetComponent<Taxi>() : nullptr;
  if (taxi) {
    car->transform.localRotationY = 0;
    taxi->target = taxiWaitPos;
    taxi->disposePoint = finalPoint;
    taxi->currentCustomer = guest;
  } else {
    // Without a taxi nobody would ever release the guest: it leaves on foot.
    Log::Warning("taxi stand " + std::to_string(id) + " has no taxi to send");
    // A car without a Taxi component would never drive or remove itself.
    if (car) Destroy(car);
  }
  Give(guest, MoveTo(stop));
  // Taxi::Trip ends this wait by setting the guest's conditionWait when it reaches the stop.
  if (taxi) Give(guest, MakeCommand<WaitConditionCommand>(guest));
  Give(guest, MakeCommand<DisposeCommand>());
}

}  // namespace hotel
