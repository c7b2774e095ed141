/*
 * Keeps the process's ad source in one static slot and, while that is empty, answers with a source
 * that reports itself started.
 */
#include "core/AdSource.h"

namespace hotel {
namespace {

class NoAds final : public AdSource {
 public:
  bool HasStarted() const override { return true; }
};

std::shared_ptr<AdSource>& Installed() {
  static std::shared_ptr<AdSource> installed;
  return installed;
}

}  // namespace

AdSource& AdSource::Current() {
  static NoAds none;
  auto& installed = Installed();
  return installed ? *installed : none;
}

std::shared_ptr<AdSource> AdSource::SetCurrent(std::shared_ptr<AdSource> source) {
  // The caller receives ownership of the old source, so it can be put back later.
  auto previous = std::move(Installed());
  Installed() = std::move(source);
  return previous;
}

}  // namespace hotel
