/*
 * Turns a 64-bit seed into a repeatable stream of draws. Seed fills four state words, NextU64
 * steps them, and the integer and float draws are shaped from its output. The static Random calls
 * share the current engine's generator, so a draw by one caller moves the stream on for the next.
 */
#include "platform/Random.h"

#include "platform/Engine.h"

namespace hotel {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
  // SplitMix advances `seed` on each pass, so the four words differ and cannot all be zero, a
  // state NextU64 would never leave.
  for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t RandomGenerator::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since a span such as INT_MIN to INT_MAX does not fit an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw uniform.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomGenerator::Value() {
  // Keeps the top 24 bits; dividing by 2^24 - 1 makes exactly 1 reachable.
  return static_cast<float>(static_cast<double>(NextU64() >> 40) / static_cast<double>((1ull << 24) - 1));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomGenerator& Random::Generator() { return Engine::Current().Rng(); }
int Random::Range(int minInclusive, int maxExclusive) { return Generator().Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return Generator().Range(minInclusive, maxInclusive); }
float Random::value() { return Generator().Value(); }

}  // namespace hotel
