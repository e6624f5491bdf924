#pragma once
#include <string>

#include "messages/file_fault.h"
#include "messages/message_language.h"

// Why an output was not written, in the texts' language and form: the
// same words for every tool that writes files.
std::string WriteFailureReason(const MessageTexts& texts, const TFileError& error);
