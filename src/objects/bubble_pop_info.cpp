/*
 * Adds a bonus for popping bubbles in a chain: from two bubbles on, 5 percent of their score for
 * each bubble.
 */
#include "objects/bubble_pop_info.h"

#include <cmath>

namespace {
constexpr int32_t kBonusMinChain = 2;
constexpr float kBonusPerBubble = 0.5f;
constexpr float kBonusDivisor = 10.0f;
}  // namespace

int32_t BubblePopInfo::totalPoints() const {
  int32_t bonus = 0;
  if (bubblesPopedCount >= kBonusMinChain) {
    // Three bubbles scoring 100 together give 3 * 0.5 / 10 * 100 = 15, so the total is 115.
    float raw = float(bubblesPopedCount) * kBonusPerBubble / kBonusDivisor * float(bubblesPopedScore);
    bonus = int32_t(std::nearbyint(raw));  // the default rounding mode: halves to even
  }
  return bonus + bubblesPopedScore;
}
