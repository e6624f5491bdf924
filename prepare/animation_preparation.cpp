#include "prepare/animation_preparation.h"

#include <algorithm>
#include <string>

#include "prepare/image_layout.h"
#include "prepare/picture_error.h"

namespace {

constexpr std::size_t MmpHeaderBytes = 4;

[[noreturn]] void TooLarge(const std::string& detail) { throw PictureError(PictureFailure::TooLarge, detail); }

}  // namespace

void CheckFrameCount(std::uint64_t claimed) {
  if (claimed > AnimationFrameLimit) {
    TooLarge("more than " + std::to_string(AnimationFrameLimit) + " frames");
  }
}

AnimationPreparation::AnimationPreparation(const PrepareOptions& options) : options_(options) {
  static_cast<void>(StreamedPreparation(options));
}

PictureRows& AnimationPreparation::NextFrame() {
  CheckFrameCount(frames_.size() + 1);
  current_.emplace(options_);
  return *this;
}

void AnimationPreparation::Start(PictureSize stored, int orientation) {
  pixels_ += std::uint64_t{stored.Width} * stored.Height;
  if (pixels_ > AnimationPixelLimit) {
    TooLarge("the frames hold more than " + std::to_string(AnimationPixelLimit / 1'000'000) + " megapixels in all");
  }
  current_->Start(stored, orientation);
}

void AnimationPreparation::Pixels(std::size_t y, std::size_t first, std::size_t step,
                                  std::span<const std::uint8_t> rgba) {
  current_->Pixels(y, first, step, rgba);
}

void AnimationPreparation::EndFrame(unsigned durationMs) {
  if (!current_->HasPixels()) CheckHasPixels(0, 0);
  PreparedFrame frame = current_->FinishAfter(previous_ ? &*previous_ : nullptr);
  current_.reset();
  if (frames_.empty()) {
    // Later frames of another size are fitted into the first one's.
    size_ = {frame.Picture.Width, frame.Picture.Height};
    options_.Size = size_;
  }
  std::vector<std::uint8_t> pages = LayoutBytes(frame.Picture, ImageLayout::Mmp);
  pages.erase(pages.begin(), pages.begin() + MmpHeaderBytes);
  frames_.push_back({std::move(pages), std::min(durationMs, 65535u)});
  previous_ = std::move(frame);
}

std::vector<std::uint8_t> AnimationPreparation::Table() const {
  if (frames_.empty()) CheckHasPixels(0, 0);
  return EncodeAnimation(size_.Width, size_.Height, frames_);
}
