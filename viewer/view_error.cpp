#include "viewer/view_error.h"

#include <utility>

#include "messages/write_reasons.h"

namespace {

std::string Joined(const MessageTexts& texts, const std::vector<ViewText>& parts) {
  std::string message;
  for (const ViewText& part : parts) message += ViewMessage(texts, part);
  return message;
}

std::vector<ViewText> Concatenated(std::vector<ViewText> first, const std::vector<ViewText>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

ViewError::ViewError(std::vector<ViewText> texts)
    : std::runtime_error(Joined(MessageTexts{}, texts)), texts_(std::move(texts)) {}

ViewError::ViewError(ViewMessageId id, std::vector<std::string> args)
    : ViewError(std::vector<ViewText>{{id, std::move(args)}}) {}

ViewError::ViewError(const std::vector<ViewText>& place, const ViewError& failure)
    : ViewError(Concatenated(place, failure.texts_)) {}

std::vector<ViewText> PlaceOf(const std::string& file, std::size_t line) {
  std::vector<ViewText> place;
  if (!file.empty()) place.push_back({ViewMessageId::Place, {file}});
  if (line > 0) place.push_back({ViewMessageId::Line, {std::to_string(line)}});
  return place;
}

std::string ViewErrorMessage(const MessageTexts& texts, const ViewError& error) { return Joined(texts, error.Texts()); }

OutputError::OutputError(ViewMessageId id) : std::runtime_error(ViewMessage(MessageTexts{}, {id, {}})), Id(id) {}

OutputError::OutputError(std::string file, TFileError error)
    : std::runtime_error(ViewMessage(
          MessageTexts{}, {ViewMessageId::CannotWriteFile, {file, WriteFailureReason(MessageTexts{}, error)}})),
      Id(ViewMessageId::CannotWriteFile),
      File(std::move(file)),
      Error(error) {}

std::string OutputErrorMessage(const MessageTexts& texts, const OutputError& error) {
  if (error.Id != ViewMessageId::CannotWriteFile) return ViewMessage(texts, {error.Id, {}});
  return ViewMessage(texts, {error.Id, {error.File, WriteFailureReason(texts, error.Error)}});
}
