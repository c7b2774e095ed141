#pragma once
#include <cstdint>

namespace hotel {

// A duration on the game clock (stops while the time scale is 0).
struct GameSeconds {
  explicit constexpr GameSeconds(double v) : value(v) {}
  double value;
};

// A duration on the real clock (runs on whatever the time scale).
struct RealSeconds {
  explicit constexpr RealSeconds(double v) : value(v) {}
  double value;
};

// The engine's two clocks. Game code reads time only from here.
class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;

  // Game time since the engine started (scaled).
  static double time();
  // Real time since the engine started (virtual in the simulator and tests).
  static double realtimeSinceStartup();
  // This frame's step: scaled, or the fixed step while fixed updates run.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();
};

// Clock state owned by the engine; `Time` reads the current engine's.
struct ClockState {
  double gameTime = 0;
  double realTime = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
  std::int64_t frameCount = 0;
};

}  // namespace hotel
