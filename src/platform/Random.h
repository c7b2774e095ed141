#pragma once
#include <cstdint>

namespace hotel {

// The engine's seeded generator (xoshiro256**): the same seed gives the same run on
// every machine, unlike the standard library's distributions.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value();

 private:
  std::uint64_t s_[4];
};

// Facade over the current engine's generator, for game code.
class Random {
 public:
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static RandomGenerator& Generator();
};

}  // namespace hotel
