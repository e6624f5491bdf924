#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "failures/failures.h"
#include "viewer/view_messages.h"

// Input the viewer cannot show, or a command line it does not accept: the
// texts that say why, in order, the place it happened first ("FILE: ",
// "line N: "). what() is the English message.
class ViewError : public std::runtime_error {
 public:
  ViewError(ViewMessageId id, std::vector<std::string> args = {});
  explicit ViewError(std::vector<ViewText> texts);
  // The same failure, said of a place.
  ViewError(const std::vector<ViewText>& place, const ViewError& failure);

  const std::vector<ViewText>& Texts() const { return texts_; }

 private:
  std::vector<ViewText> texts_;
};

// "FILE: ", then "line N: " when a line is given; only the line for an
// unnamed text.
std::vector<ViewText> PlaceOf(const std::string& file, std::size_t line = 0);

// The message in the texts' language and form.
std::string ViewErrorMessage(const MessageTexts& texts, const ViewError& error);

// A file or standard output the viewer could not write: for a file, its
// name and why. what() is the English message.
class OutputError : public std::runtime_error {
 public:
  explicit OutputError(ViewMessageId id);
  OutputError(std::string file, TFileError error);

  ViewMessageId Id;
  std::string File;
  TFileError Error;
};

// The message in the texts' language and form.
std::string OutputErrorMessage(const MessageTexts& texts, const OutputError& error);
