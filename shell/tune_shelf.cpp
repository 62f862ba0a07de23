/*
 * Keeps a child's takes newest first, up to kMaxTakes, and converts them to and from stored bytes.
 * New takes enter through make(), which picks a look and puts them in front; stored ones enter
 * through load(), which finds their place by age. Both end in trim(), which reports the ids it
 * drops so the caller can act on them. Pointers and references handed out point into the vector,
 * so a later make, load or remove can invalidate them.
 */
#include "shell/tune_shelf.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace {

constexpr std::size_t kMaxKeyTag = 32;
constexpr std::size_t kMaxVoice = 32;
constexpr std::uint64_t kMaxEvents = 4 * 500 + 8;  // far past the recorder's limit of 500 presses

// Later made comes first and the higher id breaks a tie, so takes made in the same millisecond
// line up alike whatever order they are loaded in.
bool newer(const KeptTake& a, const KeptTake& b) { return a.made != b.made ? a.made > b.made : a.id > b.id; }

}  // namespace

const std::vector<std::string_view>& take_colour_names() {
  static const std::vector<std::string_view> names{"red", "orange", "yellow", "green",
                                                   "sky", "blue",   "purple", "pink"};
  return names;
}

const std::vector<std::string_view>& take_figure_names() {
  static const std::vector<std::string_view> names{"cat",  "fish",  "bird", "frog",
                                                   "star", "heart", "moon", "flower"};
  return names;
}

KeptTake* TuneShelf::find(std::uint64_t id) {
  const auto it = std::find_if(takes_.begin(), takes_.end(), [id](const KeptTake& t) { return t.id == id; });
  return it != takes_.end() ? &*it : nullptr;
}

// The search changes nothing, so casting const away only lets both overloads share it.
const KeptTake* TuneShelf::find(std::uint64_t id) const { return const_cast<TuneShelf*>(this)->find(id); }

KeptTake& TuneShelf::make(Take take, std::uint64_t id, std::int64_t made, std::uint64_t keep,
                          std::uint64_t pick, std::vector<std::uint64_t>& dropped) {
  // The looks as good as any: fewest takes sharing the colour, then the figure; never an exact twin.
  std::vector<TakeLook> best;
  // Below the lowest possible score, so the first look tried always enters best and the modulo by
  // its size never divides by zero.
  int best_score = -1;
  for (std::uint8_t c = 0; c < kTakeColours; ++c) {
    for (std::uint8_t f = 0; f < kTakeFigures; ++f) {
      int same_colour = 0;
      int same_figure = 0;
      bool twin = false;
      for (const KeptTake& t : takes_) {
        same_colour += t.look.colour == c ? 1 : 0;
        same_figure += t.look.figure == f ? 1 : 0;
        twin = twin || (t.look.colour == c && t.look.figure == f);
      }
      // A shared colour costs ten times a shared figure. With only a red cat kept, a blue fish
      // scores 1000, a blue cat 999, a red fish 990 and another red cat 0. With at most 12 takes
      // kept, a look that is no twin stays far above 0, and 64 looks always leave one free.
      const int score = twin ? 0 : 1000 - 10 * same_colour - same_figure;
      if (score > best_score) {
        best.clear();
        best_score = score;
      }
      if (score == best_score) {
        best.push_back({c, f});
      }
    }
  }
  // Never older than the take before it, so the shelf's order survives a reload.
  if (!takes_.empty()) {
    // The front take is the newest. If it was made at 5000 and the clock now says 4000, the new
    // one gets 5001.
    made = std::max(made, takes_.front().made + 1);
  }
  KeptTake kept{.id = id, .made = made, .look = best[pick % best.size()], .take = std::move(take)};
  takes_.insert(takes_.begin(), std::move(kept));
  // Without a take to spare, the new one itself is named. It sits at the front and trim works from
  // the back, so find(id) below still finds it.
  trim(keep == 0 ? id : keep, dropped);
  return *find(id);
}

bool TuneShelf::remove(std::uint64_t id) {
  return std::erase_if(takes_, [id](const KeptTake& t) { return t.id == id; }) > 0;
}

void TuneShelf::load(KeptTake take, std::vector<std::uint64_t>& dropped) {
  if (take.id == 0 || find(take.id) != nullptr) {
    return;
  }
  // The new take goes before the first one older than it, or at the end when there is none.
  const auto at =
      std::find_if(takes_.begin(), takes_.end(), [&](const KeptTake& t) { return newer(take, t); });
  takes_.insert(at, std::move(take));
  trim(0, dropped);
}

void TuneShelf::trim(std::uint64_t keep, std::vector<std::uint64_t>& dropped) {
  // Walks from the oldest towards the newest, so an erase never shifts an entry still to be
  // visited. With 13 takes and the oldest spared, index 12 is skipped and index 11 goes. A keep of
  // 0 spares none.
  for (std::size_t i = takes_.size(); takes_.size() > kMaxTakes && i-- > 0;) {
    if (takes_[i].id != keep) {
      dropped.push_back(takes_[i].id);
      takes_.erase(takes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Version 1: id, made, colour, figure, voice, the distinct key tags, then each event as press flag, key
// index, note, and frame and clock as steps from the event before (small, so a take stays small).
kept::Bytes encode_take(const KeptTake& t) {
  kept::ByteWriter w;
  w.u64(t.id);
  w.i64(t.made);
  w.u8(t.look.colour);
  w.u8(t.look.figure);
  w.text(t.take.voice);
  std::vector<std::string> keys;
  std::map<std::string, std::uint64_t> index;
  for (const TakeEvent& e : t.take.events) {
    // emplace fails for a tag already seen, so each tag is listed once and its index is its place
    // in keys.
    if (index.emplace(e.key, keys.size()).second) {
      keys.push_back(e.key);
    }
  }
  w.varint(keys.size());
  for (const std::string& k : keys) {
    w.text(k);
  }
  w.varint(t.take.events.size());
  std::uint64_t frame = 0;
  std::uint64_t clock = 0;
  for (const TakeEvent& e : t.take.events) {
    w.u8(e.press ? 1 : 0);
    w.varint(index[e.key]);
    w.svarint(e.note);
    // A step back becomes negative through the wrapped unsigned difference, and decode_take's
    // wrapping addition restores it: frames 100, 160, 150 are kept as 100, 60, -10.
    w.svarint(static_cast<std::int64_t>(e.frame - frame));
    w.svarint(static_cast<std::int64_t>(e.clock - clock));
    frame = e.frame;
    clock = e.clock;
  }
  return w.take();
}

bool decode_take(const kept::Payload& payload, KeptTake& out) {
  if (payload.version != 1) {
    return false;
  }
  kept::ByteReader r(payload.bytes);
  KeptTake t;
  t.id = r.u64();
  t.made = r.i64();
  t.look.colour = r.u8();
  t.look.figure = r.u8();
  t.take.voice = r.text(kMaxVoice);
  const std::uint64_t key_count = r.varint();
  if (!r.ok() || t.id == 0 || t.look.colour >= kTakeColours || t.look.figure >= kTakeFigures ||
      t.take.voice.empty() || key_count > r.left()) {
    return false;
  }
  std::vector<std::string> keys;
  for (std::uint64_t i = 0; i < key_count && r.ok(); ++i) {
    keys.push_back(r.text(kMaxKeyTag));
  }
  const std::uint64_t events = r.varint();
  // The count is bounded before the loop starts, so a damaged one cannot make it run on.
  if (!r.ok() || events > kMaxEvents || events > r.left()) {
    return false;
  }
  std::uint64_t frame = 0;
  std::uint64_t clock = 0;
  for (std::uint64_t i = 0; i < events && r.ok(); ++i) {
    TakeEvent e;
    const std::uint8_t press = r.u8();
    const std::uint64_t key = r.varint();
    const std::int64_t note = r.svarint();
    frame += static_cast<std::uint64_t>(r.svarint());
    clock += static_cast<std::uint64_t>(r.svarint());
    // The index must be checked before keys[key] is read, and the note before it is narrowed.
    if (press > 1 || key >= keys.size() || note < INT32_MIN || note > INT32_MAX) {
      return false;
    }
    e.press = press == 1;
    e.key = keys[key];
    e.note = static_cast<std::int32_t>(note);
    e.frame = frame;
    e.clock = clock;
    t.take.events.push_back(std::move(e));
  }
  if (!r.at_end()) {
    return false;
  }
  // out is written only here, so a refused payload leaves the caller's take as it was.
  out = std::move(t);
  return true;
}
