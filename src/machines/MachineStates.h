/*
 * Defines the phases of a machine's batch and of a guest room.
 */
#pragma once

namespace hotel {

enum class MachineStates : int { Standby = 0, Working = 1, Completed = 2 };
enum class RoomState : int { Idle = 0, Occupied = 1, Dirt = 2 };

}  // namespace hotel
