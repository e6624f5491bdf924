#pragma once
#include "messages/message_language.h"

// The texts for this process: the language of its environment, in the
// form standard output wants (see ConsoleWantsUtf8 in console.h).
MessageTexts ProcessMessageTexts();
