#include "prepare_command/output_name.h"

#include "platform/file_names.h"
#include "runtime/string_routines.h"

std::string PreparedFileName(std::string_view input) {
  const std::string asBmp = ChangeFileExt(input, ".bmp");
  const bool inputIsBmp = asBmp.size() == input.size() && SameText(asBmp, input);
  return inputIsBmp ? ChangeFileExt(input, "-1bit.bmp") : asBmp;
}

namespace {

bool HasExtension(std::string_view name, std::string_view extension) {
  const std::string changed = ChangeFileExt(name, extension);
  return changed.size() == name.size() && SameText(changed, name);
}

}  // namespace

bool NamesOtherPictureFormat(std::string_view name) {
  for (const std::string_view extension : {".png", ".jpg", ".jpeg", ".gif", ".webp", ".tif", ".tiff"}) {
    if (HasExtension(name, extension)) return true;
  }
  return false;
}

OutputKind OutputKindOf(std::string_view name) {
  if (HasExtension(name, ".h")) return OutputKind::Header;
  if (HasExtension(name, ".xbm")) return OutputKind::Xbm;
  return OutputKind::Bmp;
}
