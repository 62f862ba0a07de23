// The display language: the labels in Japanese or English.
#pragma once

#include <cstdint>

#include "host/component.h"
#include "host/ui.h"

// Display language codes held in the app state's New_Lang. Only English and Japanese have texts;
// the other codes can be set but leave the designer's texts in place.
namespace lang {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kChinese = 1;
inline constexpr std::int32_t kEnglish = 2;
inline constexpr std::int32_t kFrench = 3;
inline constexpr std::int32_t kJapanese = 4;
inline constexpr std::int32_t kKorean = 5;
inline constexpr std::int32_t kRussian = 6;
inline constexpr std::int32_t kSpanish = 7;
}  // namespace lang

// The language screen: takes the device language on the first start of a run, keeps the user's
// choice afterwards, and offers one handler per language. The label of the language in force is red.
class Lang_select : public host::Behaviour<Lang_select> {
 public:
  host::Ref<host::Text> English_T;
  host::Ref<host::Text> Japanese_T;

  void Chinese_Lang();
  void English_Lang();
  void French_Lang();
  void Japanese_Lang();
  void Korean_Lang();
  void Russian_Lang();
  void Spanish_Lang();

 protected:
  void start() override;

 private:
  // Sets the code and the chosen flag; false without an app state.
  bool set_language(std::int32_t code);
};
