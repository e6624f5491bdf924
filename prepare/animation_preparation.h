#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "prepare/animation_encoder.h"
#include "prepare/options.h"
#include "prepare/picture_rows.h"
#include "prepare/prepare.h"

// What an animation may hold: so many frames, and so many pixels decoded
// in all of them together; a decoder composes frames of at most
// AnimationCanvasLimit pixels, so that it holds two of them in 32 MiB.
constexpr std::size_t AnimationFrameLimit = 1000;
constexpr std::uint64_t AnimationPixelLimit = 100'000'000;
constexpr std::size_t AnimationCanvasLimit = 4'000'000;

// Where a decoder puts the frames of an animation, each as it composes it.
class AnimationFrames {
 public:
  virtual ~AnimationFrames() = default;
  // The rows of the next frame. Raises PictureError past the frame limit.
  virtual PictureRows& NextFrame() = 0;
  // The frame handed over since NextFrame is complete.
  virtual void EndFrame(unsigned durationMs) = 0;
  // The frames completed so far.
  virtual std::size_t Count() const = 0;
};

// Raises PictureError for a file that claims more frames than the limit.
void CheckFrameCount(std::uint64_t claimed);

// Every frame prepared as a still picture with the same options, the
// first frame's size kept for the rest; a pixel whose source does not
// change keeps its bit (StreamedPreparation::FinishAfter). Only the
// one-bit frames are kept.
class AnimationPreparation final : public AnimationFrames, private PictureRows {
 public:
  // Raises std::invalid_argument as StreamedPreparation does.
  explicit AnimationPreparation(const PrepareOptions& options);
  PictureRows& NextFrame() override;
  void EndFrame(unsigned durationMs) override;
  std::size_t Count() const override { return frames_.size(); }

  PictureSize Size() const { return size_; }
  // The table talvorin_anim_next plays. Raises PictureError without frames.
  std::vector<std::uint8_t> Table() const;

 private:
  void Start(PictureSize stored, int orientation) override;
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override;

  PrepareOptions options_;
  std::optional<StreamedPreparation> current_;
  std::optional<PreparedFrame> previous_;
  PictureSize size_;
  std::vector<AnimationFrame> frames_;
  std::uint64_t pixels_ = 0;
};
