// The instrument names on the keyboard screens: piano, electronic piano, pipe organ, grand piano.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/component.h"
#include "host/object.h"
#include "host/ui.h"

// The four instrument voices of the keyboard screens and their names. The screen titles below and
// the label-language toggle both read this one table.
enum class Instrument : std::size_t { Piano, PipeOrgan, ElectronicPiano, GrandPiano };

struct InstrumentName {
  std::string_view japanese;
  std::string_view english;
};

inline constexpr std::array<InstrumentName, 4> kInstrumentNames{{
    {"ピアノ", "Piano"},
    {"パイプオルガン", "pipe organ"},
    {"でんしピアノ", "Electronic Piano"},
    {"グランドピアノ", "grand piano"},
}};

constexpr const InstrumentName& instrument_name(Instrument which) {
  return kInstrumentNames[static_cast<std::size_t>(which)];
}

// A keyboard screen's instrument title, set in the display language when the screen starts.
template <class Derived, Instrument kWhich>
class InstrumentTitle : public host::Behaviour<Derived> {
 private:
  host::Object SoundTitle;

 public:
  host::Ref<host::Text> SoundText;
  std::int32_t Lang_kakunou = 0;

 protected:
  void start() override;
};

class Gakki final : public InstrumentTitle<Gakki, Instrument::Piano> {};
class Gakki2 final : public InstrumentTitle<Gakki2, Instrument::PipeOrgan> {};
class Gakki3 final : public InstrumentTitle<Gakki3, Instrument::ElectronicPiano> {};
class Gakki4 final : public InstrumentTitle<Gakki4, Instrument::GrandPiano> {};

extern template class InstrumentTitle<Gakki, Instrument::Piano>;
extern template class InstrumentTitle<Gakki2, Instrument::PipeOrgan>;
extern template class InstrumentTitle<Gakki3, Instrument::ElectronicPiano>;
extern template class InstrumentTitle<Gakki4, Instrument::GrandPiano>;
