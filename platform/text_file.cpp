#include "platform/text_file.h"

#include "platform/console_texts.h"
#include "platform/failures.h"
#include "platform/file_names.h"
#include "platform/internal/os.h"

namespace {

constexpr std::size_t FlushSize = 64 * 1024;

// What could not be written is dropped, so that the close does not try again.
void Flush(TTextFile& file) {
  std::string pending;
  pending.swap(file.Pending);
  OsWrite(file.Handle, pending.data(), pending.size());
}

}  // namespace

void AssignFile(TTextFile& file, std::string name) {
  file.Name = std::move(name);
  file.Handle = -1;
  file.Pending.clear();
  file.Made.reset();
}

void Rewrite(TTextFile& file) {
  file.Handle = OsCreateFile(file.Name);
  file.Made = OsIdentify(file.Handle);
  file.Pending.reserve(FlushSize + 2048);
}

void Write(TTextFile& file, std::string_view text) {
  file.Pending += text;
  if (file.Pending.size() >= FlushSize) Flush(file);
}

void CloseFile(TTextFile& file) {
  try {
    Flush(file);
  } catch (const Exception&) {
    // The failed write is the failure to report, not a close after it.
    try {
      OsClose(file.Handle);
    } catch (const Exception&) {
    }
    file.Handle = -1;
    throw;
  }
  const OsHandle handle = file.Handle;
  file.Handle = -1;
  OsClose(handle);
}

bool IsOpen(const TTextFile& file) { return file.Handle != -1; }

void Erase(TTextFile& file) {
  if (!file.Made) return;
  const OsFileIdentity made = *file.Made;
  file.Made.reset();
  OsRemoveFile(file.Name, made);
}

void Discard(TTextFile& file) {
  try {
    if (IsOpen(file)) CloseFile(file);
  } catch (const Exception&) {
  }
  try {
    Erase(file);
  } catch (const Exception&) {
  }
}

void WriteOutputFile(const std::string& name, const std::string& input, std::string_view bytes) {
  if (SameFile(input, name)) throw EInOutError(std::string(Text(TextId::SameAsInput)), {TFileFault::IsTheInput, 0});
  TTextFile file;
  AssignFile(file, name);
  try {
    Rewrite(file);
    Write(file, bytes);
    CloseFile(file);
  } catch (const Exception&) {
    Discard(file);
    throw;
  }
}
