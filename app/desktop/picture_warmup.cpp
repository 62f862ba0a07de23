#include "app/desktop/picture_warmup.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "design/art/catalogue.h"

namespace desktop {

PictureWarmup::PictureWarmup() {
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "pictures");  // named for the per-thread figures
    // Below the window, the sound and the input: on a single core it only fills idle time.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
    for (const std::string& name : design::picture_names()) {
      if (stop_.load(std::memory_order_acquire)) {
        break;
      }
      (void)design::picture(name);
      drawn_.fetch_add(1, std::memory_order_acq_rel);
    }
    done_.store(true, std::memory_order_release);
  });
}

PictureWarmup::~PictureWarmup() {
  stop_.store(true, std::memory_order_release);
  if (thread_.joinable()) {
    thread_.join();
  }
}

}  // namespace desktop
