// The tune shelf button of a keyboard screen: opens the child's kept tunes to play one again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/component.h"
#include "host/object.h"
#include "host/picture.h"
#include "keyboard/tune_recorder.h"
#include "shell/tune_shelf.h"

// The tune shelf of a keyboard screen: its button opens a row of the child's kept takes, one picture each,
// newest first; a picture plays its take on this screen's voice (through the screen's record and play
// buttons' recorder), and the button closes the row again. The row follows the shelf as takes are made or
// deleted. Without an app state nothing opens.
class TakeShelf : public host::Behaviour<TakeShelf> {
 public:
  // Filled by the screen designer.
  host::Object shelf_button;  // shows shelf_closed, or shelf_open while the row shows
  host::PictureRef shelf_closed;
  host::PictureRef shelf_open;
  host::Object row;                 // shown while open
  std::vector<host::Object> slots;  // TuneShelf::kMaxTakes pictures, newest take first
  host::Ref<TuneRecorder> recorder;
  std::function<host::PictureRef(const TakeLook&)> look_picture;

  // Wired to the shelf button.
  void Toggle();
  // A slot's picture was pressed: its take plays from the start.
  void choose(std::size_t slot);

  bool is_open() const { return open_; }
  // The take each shown slot stands for, newest first.
  const std::vector<std::uint64_t>& shown() const { return shown_; }

 protected:
  void update() override;

 private:
  void refresh(bool always);

  bool open_ = false;
  std::vector<std::uint64_t> shown_;
};

// One picture of the row: its press chooses its slot.
class TakeShelfSlot : public host::Behaviour<TakeShelfSlot> {
 public:
  host::Ref<TakeShelf> shelf;
  std::size_t index = 0;

  void Choose();
};
