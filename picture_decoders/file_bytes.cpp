/*
 * Reads a file through one stream that keeps its place, seeking only when a read does not continue
 * the one before it.
 */
#include "picture_decoders/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/file_names.h"

namespace {

// EIO stands in when the stream set no errno.
[[noreturn]] void Fail() { throw std::system_error(errno != 0 ? errno : EIO, std::generic_category()); }

}  // namespace

// Opened at its end, so tellg gives the size and at_ matches the stream's place.
FileBytes::FileBytes(const std::string& name) : in_(FileSystemPath(name), std::ios::binary | std::ios::ate) {
  if (!in_) Fail();
  const std::streamoff size = in_.tellg();
  if (size < 0) Fail();
  size_ = static_cast<std::uint64_t>(size);
  at_ = size_;
}

std::size_t FileBytes::Read(std::uint64_t at, std::span<std::uint8_t> to) const {
  if (at >= size_) return 0;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(to.size(), size_ - at));
  // A seek throws away the stream's buffer: reading on needs none.
  if (at != at_ && !in_.seekg(static_cast<std::streamoff>(at))) Fail();
  errno = 0;
  if (!in_.read(reinterpret_cast<char*>(to.data()), static_cast<std::streamsize>(count))) {
    // A failed read leaves the place unknown: at_ past the size makes the next read seek, and
    // clear lets that seek work.
    at_ = size_ + 1;
    in_.clear();
    Fail();
  }
  at_ = at + count;
  return count;
}
