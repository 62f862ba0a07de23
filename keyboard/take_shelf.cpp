/*
 * Opens and closes the row of takes and keeps its slots in step with the shelf. `refresh` stores
 * the take ids in `shown_`, and `choose` turns a slot number back into an id through that list.
 */
#include "keyboard/take_shelf.h"

#include "host/ui.h"
#include "host/world.h"
#include "shell/kept_data.h"
#include "shell/scene_move.h"

void TakeShelf::Toggle() {
  if (SceneMove::live(world()) == nullptr) {
    return;
  }
  open_ = !open_;
  if (row) {
    row.set_active(open_);
    if (open_) {
      row.set_parent(row.parent(), false);  // last among its siblings: drawn over them, pressed first
    }
  }
  if (auto* image = shelf_button ? shelf_button.get<host::Image>() : nullptr) {
    image->picture = open_ ? shelf_open : shelf_closed;
  }
  // Forced, because an empty shelf equals the initial empty `shown_` and unused slots would
  // otherwise never be hidden.
  refresh(true);
}

void TakeShelf::choose(std::size_t slot) {
  if (!open_ || slot >= shown_.size() || !recorder) {
    return;
  }
  recorder->play(shown_[slot]);
}

void TakeShelf::update() {
  if (open_) {
    refresh(false);
  }
}

// Shows one slot per kept take; only a change of the shelf touches the pictures.
void TakeShelf::refresh(bool always) {
  const TuneShelf& shelf = KeptData::of(world()).shelf();
  std::vector<std::uint64_t> ids;
  for (const KeptTake& t : shelf.takes()) {
    ids.push_back(t.id);
  }
  if (!always && ids == shown_) {
    return;
  }
  shown_ = ids;
  // Walks the slots, not the takes: with 3 takes and 5 slots, 0 to 2 show and 3 and 4 are hidden.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    host::Object& slot = slots[i];
    const bool used = i < shelf.takes().size();
    slot.set_active(used);
    if (used && look_picture) {
      if (auto* image = slot.get<host::Image>()) {
        image->picture = look_picture(shelf.takes()[i].look);
      }
    }
  }
}

void TakeShelfSlot::Choose() {
  if (shelf) {
    shelf->choose(index);
  }
}
