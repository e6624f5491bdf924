#include "app/syntax.h"

#include "messages/console_texts.h"
#include "platform/console.h"

void ShowSyntax() {
  for (const TextId line :
       {TextId::Syntax1, TextId::Syntax2, TextId::Syntax3, TextId::Syntax4, TextId::Syntax5, TextId::Syntax6}) {
    WriteConsoleLine(Text(line));
  }
}
