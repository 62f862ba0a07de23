#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "host/ui.h"
#include "shell/kept_data.h"

// The parents' page of what the family keeps, opened from the parents' panel: each kept take (its picture,
// when it was made, its notes and voice) with a button that deletes it, and per song which lessons were
// finished, how often and when last; a line when the store could not keep something or skipped records.
class KeptPanel : public host::Behaviour<KeptPanel> {
 public:
  struct TakeRow {
    host::Object row;  // shown while it stands for a take
    host::Ref<host::Image> picture;
    host::Ref<host::Text> label;
  };

  // Filled by the screen designer.
  host::Object board;
  std::vector<TakeRow> takes;                  // TuneShelf::kMaxTakes rows, newest take first
  std::vector<host::Ref<host::Text>> lessons;  // one line per finished lesson, the rest empty
  host::Ref<host::Text> status;                // the store's problem and skipped records
  std::function<host::PictureRef(const TakeLook&)> look_picture;

  void Open();
  void Close();
  // A row's delete button: the take goes from the shelf and the store.
  void delete_row(std::size_t row);
  // A row's send button: the front end saves or shares the take as sound and as a MIDI file.
  void send_row(std::size_t row);

  bool is_open() const { return open_; }
  // The lines as shown, for the parent, in English or in Japanese as the toy speaks:
  // "Twinkle Twinkle (key lesson, easy): 2 times, last 2026-12-31 21:40".
  static std::string lesson_line(const Sticker& s, bool japanese = false);
  static std::string take_line(const KeptTake& t, bool japanese = false);
  static std::string status_line(const KeptData& d, bool japanese = false);
  // The store's refusal in one short line (empty when all is kept); the songs page shows it too.
  static std::string store_line(const KeptData& d, bool japanese = false);

  // What became of a send, as the front end tells it; `detail` is the file name or path, or why not.
  enum class SendResult { Shared, Downloaded, Saved, Cancelled, NotSent, NotSaved };
  static std::string send_line(SendResult result, std::string_view detail, bool japanese = false);
  // Whether the toy speaks Japanese now (the parents' pages follow it as the child's labels do).
  static bool japanese(const host::World& world);

 protected:
  void update() override;

 private:
  void show();

  bool open_ = false;
  std::vector<std::uint64_t> rows_;  // the take each row stands for
};

// A take row's delete and send buttons.
class KeptPanelDelete : public host::Behaviour<KeptPanelDelete> {
 public:
  host::Ref<KeptPanel> panel;
  std::size_t row = 0;
  void Delete();
  void Send();
};
