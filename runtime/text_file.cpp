/*
 * Writes output through a temporary file that takes the named one's place only when it closes
 * successfully. AssignFile resets the state and Rewrite opens the temporary through the platform
 * layer. Write gathers text in Pending and flushes it once 64 KiB have built up, and CloseFile
 * flushes, closes and puts the file in place. Discard and Erase undo a failed write, and
 * WriteOutputFile runs the whole sequence for one buffer.
 */
#include "runtime/text_file.h"

#include "failures/failures.h"
#include "messages/console_texts.h"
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

// Closes without writing what is pending or putting the file in place,
// keeping quiet about a failure, as the one before it is the one to report.
void CloseQuietly(TTextFile& file) {
  file.Pending.clear();
  try {
    if (file.Handle != -1) OsClose(file.Handle);
  } catch (const Exception&) {
  }
  file.Handle = -1;
}

}  // namespace

void AssignFile(TTextFile& file, std::string name) {
  file.Name = std::move(name);
  file.Handle = -1;
  file.Pending.clear();
  file.Temporary.clear();
  file.Target.clear();
  file.Made.reset();
}

void Rewrite(TTextFile& file) {
  const OsOutput output = OsCreateOutput(file.Name);
  file.Handle = output.Handle;
  file.Temporary = output.Temporary;
  file.Target = output.Target;
  file.Made = output.Made;
  // Room past the flush threshold lets a Write of up to 2 KiB that crosses 64 KiB append before
  // flushing without growing the buffer.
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
    CloseQuietly(file);
    throw;
  }
  // Handle is cleared before OsClose, so a close that raises is not tried again by a later
  // CloseQuietly.
  const OsHandle handle = file.Handle;
  file.Handle = -1;
  OsClose(handle);
  // Made is reset only after the replace succeeds, so a failed OsReplaceOutput leaves it set and
  // Discard can still remove the temporary.
  if (!file.Made) return;
  OsReplaceOutput(file.Temporary, file.Target);
  file.Made.reset();
}

bool IsOpen(const TTextFile& file) { return file.Handle != -1; }

void Erase(TTextFile& file) {
  if (!file.Made) return;
  const OsFileIdentity made = *file.Made;
  file.Made.reset();
  OsRemoveFile(file.Temporary, made);
}

void Discard(TTextFile& file) {
  CloseQuietly(file);
  try {
    Erase(file);
  } catch (const Exception&) {
  }
}

void WriteOutputFile(const std::string& name, const std::vector<std::string>& inputs, std::string_view bytes) {
  // Checked before Rewrite, so a name that leads to an input is refused before any temporary
  // exists.
  for (const std::string& input : inputs) {
    if (SameFile(input, name)) throw EInOutError(std::string(Text(TextId::SameAsInput)), {TFileFault::IsTheInput, 0});
  }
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
