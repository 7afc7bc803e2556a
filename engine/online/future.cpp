#include "engine/online/future.h"

namespace engine::detail {

bool DispatchGate::post(OwnerToken owner, std::function<void()> work) {
    // Posting under the lock is what lets close() promise that nothing reaches the
    // dispatcher once it returns.
    std::lock_guard lock(mutex_);
    if (!dispatcher_) return false;
    dispatcher_->post(std::move(owner), std::move(work));
    return true;
}

void DispatchGate::close() {
    std::lock_guard lock(mutex_);
    dispatcher_ = nullptr;
}

bool DispatchGate::open() const {
    std::lock_guard lock(mutex_);
    return dispatcher_ != nullptr;
}

}  // namespace engine::detail
