#pragma once

#include <cstdint>
#include <utility>

namespace host {

// Each World is one run of the application. Class-wide fields of components must start fresh in
// every run (a test is a run) and must never see an object of an earlier run.
std::uint64_t current_run();

// A class-wide value that resets to its initial value at the start of every run.
template <class T>
class RunLocal {
 public:
  explicit RunLocal(T initial) : initial_(std::move(initial)), value_(initial_) {}

  T& get() {
    if (run_ != current_run()) {
      value_ = initial_;
      run_ = current_run();
    }
    return value_;
  }
  T& operator*() { return get(); }
  T* operator->() { return &get(); }
  RunLocal& operator=(T value) {
    get() = std::move(value);
    return *this;
  }

 private:
  T initial_;
  T value_;
  std::uint64_t run_ = 0;
};

}  // namespace host
