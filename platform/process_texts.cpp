#include "platform/process_texts.h"

#include <cstdlib>

#include "platform/console.h"

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

MessageTexts ProcessMessageTexts() {
  return {LanguageOfLocale(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG")), ConsoleWantsUtf8()};
}
