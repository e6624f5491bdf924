#include "prepare_command/output_name.h"

#include "platform/file_names.h"
#include "platform/string_routines.h"

std::string PreparedFileName(std::string_view input) {
  const std::string asBmp = ChangeFileExt(input, ".bmp");
  const bool inputIsBmp = asBmp.size() == input.size() && SameText(asBmp, input);
  return inputIsBmp ? ChangeFileExt(input, "-1bit.bmp") : asBmp;
}

bool NamesOtherPictureFormat(std::string_view name) {
  for (const std::string_view extension : {".png", ".jpg", ".jpeg", ".gif", ".webp", ".tif", ".tiff"}) {
    const std::string changed = ChangeFileExt(name, extension);
    if (changed.size() == name.size() && SameText(changed, name)) return true;
  }
  return false;
}
