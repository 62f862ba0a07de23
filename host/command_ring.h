/*
 * Passes values from one producer thread, which alone calls push, to one consumer thread, which
 * alone calls pop. Each side advances its own counter and reads the other's; a full or empty ring
 * returns false at once.
 */
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace host {

// Single-producer single-consumer ring of plain values: no locks, no allocation.
template <class T, std::size_t Capacity>
class CommandRing {
  static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

 public:
  bool push(const T& value) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    // The counters run on and only the index is masked: with capacity 8, head 10 and tail 3, seven
    // items wait and the next goes to index 2.
    if (head - tail >= Capacity) {
      return false;
    }
    items_[head & (Capacity - 1)] = value;
    // Stored after the item, so a consumer that sees the new head also sees the value.
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  bool pop(T& out) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    if (tail == head) {
      return false;
    }
    out = items_[tail & (Capacity - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace host
