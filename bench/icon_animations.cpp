#include "icon_animations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr int FrameCount = 28;

struct Point {
  double x, y;
};

// A picture being drawn: one flag a pixel, rows from the top.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), lit_(static_cast<std::size_t>(size * size)) {}

  // Lights every pixel whose centre the test accepts.
  void Fill(const std::function<bool(Point)>& inside) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        if (inside({x + 0.5, y + 0.5})) lit_[static_cast<std::size_t>(y * size_ + x)] = true;
      }
    }
  }

  // A stroke of the given width from a to b, round at its ends.
  void Line(Point a, Point b, double width) {
    Fill([&](Point p) {
      const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
      const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
      return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy) <= width / 2;
    });
  }

  // The pixels in the page layout.
  AnimationFrame Frame() const {
    AnimationFrame frame;
    const int bands = (size_ + 7) / 8;
    frame.Pages.assign(static_cast<std::size_t>(size_ * bands), 0);
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        if (lit_[static_cast<std::size_t>(y * size_ + x)]) {
          frame.Pages[static_cast<std::size_t>(y / 8 * size_ + x)] |= static_cast<std::uint8_t>(1 << (y % 8));
        }
      }
    }
    return frame;
  }

 private:
  int size_;
  std::vector<bool> lit_;
};

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A circle drawn, then a check mark inside it, stroke by stroke.
IconAnimation CheckMark(int size) {
  IconAnimation animation{"check mark", size, size, {}};
  const double s = size, stroke = s / 12;
  const Point centre{s / 2, s / 2};
  const std::vector<Point> path = {{s * 0.28, s * 0.52}, {s * 0.44, s * 0.68}, {s * 0.74, s * 0.36}};
  const double first = Distance(path[0], path[1]), total = first + Distance(path[1], path[2]);
  for (int i = 0; i < FrameCount; ++i) {
    Canvas canvas(size);
    canvas.Fill([&](Point p) { return std::abs(Distance(p, centre) - (s / 2 - stroke)) <= stroke / 2; });
    // Drawn over the first 20 frames, then held.
    const double drawn = total * std::min(1.0, i / 19.0);
    if (drawn > 0) {
      const double t = std::min(drawn, first) / first;
      canvas.Line(path[0], {path[0].x + t * (path[1].x - path[0].x), path[0].y + t * (path[1].y - path[0].y)}, stroke);
    }
    if (drawn > first) {
      const double t = (drawn - first) / (total - first);
      canvas.Line(path[1], {path[1].x + t * (path[2].x - path[1].x), path[1].y + t * (path[2].y - path[1].y)}, stroke);
    }
    animation.Frames.push_back(canvas.Frame());
  }
  return animation;
}

// A quarter of a ring turning by 30 degrees a frame.
IconAnimation Spinner(int size) {
  IconAnimation animation{"spinner", size, size, {}};
  const double s = size, thickness = s / 7;
  const Point centre{s / 2, s / 2};
  for (int i = 0; i < FrameCount; ++i) {
    Canvas canvas(size);
    const double start = i * std::numbers::pi / 6;
    canvas.Fill([&](Point p) {
      const double radius = Distance(p, centre);
      if (radius > s / 2 - 1 || radius < s / 2 - 1 - thickness) return false;
      const double angle = std::remainder(std::atan2(p.y - centre.y, p.x - centre.x) - start, 2 * std::numbers::pi);
      return angle >= 0 && angle <= std::numbers::pi / 2;
    });
    animation.Frames.push_back(canvas.Frame());
  }
  return animation;
}

// A stick figure walking on the spot: head, body, swinging arms and legs,
// an 8-frame step.
IconAnimation WalkingFigure(int size) {
  IconAnimation animation{"walking figure", size, size, {}};
  const double s = size, stroke = std::max(2.0, s / 14);
  for (int i = 0; i < FrameCount; ++i) {
    Canvas canvas(size);
    const double swing = std::sin(i * std::numbers::pi / 4) * 0.5, bob = std::abs(std::cos(i * std::numbers::pi / 4));
    const Point head{s * 0.5, s * 0.17 + bob}, neck{s * 0.5, s * 0.3 + bob}, hip{s * 0.5, s * 0.6 + bob};
    canvas.Fill([&](Point p) { return Distance(p, head) <= s * 0.1; });
    canvas.Line(neck, hip, stroke);
    for (const double side : {1.0, -1.0}) {
      const double leg = side * swing, arm = -side * swing;
      const Point knee{hip.x + std::sin(leg) * s * 0.17, hip.y + std::cos(leg) * s * 0.17};
      canvas.Line(hip, knee, stroke);
      canvas.Line(knee, {knee.x + std::sin(leg - 0.2) * s * 0.17, std::min(s - 1, knee.y + s * 0.17)}, stroke);
      canvas.Line({neck.x, neck.y + s * 0.04}, {neck.x + std::sin(arm) * s * 0.25, neck.y + std::cos(arm) * s * 0.25},
                  stroke);
    }
    animation.Frames.push_back(canvas.Frame());
  }
  return animation;
}

// An outlined bar filling from left to right.
IconAnimation LoadingBar(int size) {
  IconAnimation animation{"loading bar", size, size, {}};
  const double s = size, top = s * 0.4, bottom = s * 0.6, left = 1, right = s - 1;
  for (int i = 0; i < FrameCount; ++i) {
    Canvas canvas(size);
    const double filled = left + 2 + (right - left - 4) * i / (FrameCount - 1.0);
    canvas.Fill([&](Point p) {
      const bool in_box = p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
      const bool edge = p.x < left + 1 || p.x > right - 1 || p.y < top + 1 || p.y > bottom - 1;
      const bool fill = p.x >= left + 2 && p.x <= filled && p.y >= top + 2 && p.y <= bottom - 2;
      return in_box && (edge || fill);
    });
    animation.Frames.push_back(canvas.Frame());
  }
  return animation;
}

}  // namespace

std::vector<IconAnimation> IconAnimations(int size) {
  return {CheckMark(size), Spinner(size), WalkingFigure(size), LoadingBar(size)};
}

IconAnimation InvertingPanel() {
  IconAnimation animation{"inverting panel", 128, 64, {}};
  AnimationFrame frame;
  for (int i = 0; i < 128 * 8; ++i) frame.Pages.push_back(static_cast<std::uint8_t>(i * 37 ^ i >> 3));
  for (int i = 0; i < FrameCount; ++i) {
    animation.Frames.push_back(frame);
    for (auto& byte : frame.Pages) byte = static_cast<std::uint8_t>(~byte);
  }
  return animation;
}
