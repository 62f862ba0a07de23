#pragma once

#include <string>

#include "host/component.h"

namespace design {

// A label the screen design writes in both languages: when it starts it shows `english` for English and
// `japanese` for Japanese; any other display language keeps the text as designed.
class LanguageText : public host::Behaviour<LanguageText> {
 public:
  std::string english;
  std::string japanese;

 protected:
  void start() override;
};

}  // namespace design
