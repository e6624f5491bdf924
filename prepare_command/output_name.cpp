#include "prepare_command/output_name.h"

#include "platform/file_names.h"
#include "platform/string_routines.h"

std::string PreparedFileName(std::string_view input) {
  const std::string asBmp = ChangeFileExt(input, ".bmp");
  const bool inputIsBmp = asBmp.size() == input.size() && SameText(asBmp, input);
  return inputIsBmp ? ChangeFileExt(input, "-1bit.bmp") : asBmp;
}
