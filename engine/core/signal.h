#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/ref.h"

namespace engine {

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void disconnect(uint64_t id, bool drop_now) = 0;
};
}  // namespace detail

// A scoped connection: disconnects when it goes, so a component that keeps it as a member is
// never called after its destruction. Movable, not copyable.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    Connection(Connection&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->disconnect(id_, true);
        id_ = 0;
        core_.reset();
    }
    bool connected() const { return id_ != 0 && !core_.expired(); }
    uint64_t id() const { return id_; }

private:
    std::weak_ptr<detail::SignalCore> core_;
    uint64_t id_ = 0;
};

// A multicast event. Handlers run in connection order, over a snapshot taken when the signal is
// raised (handlers added meanwhile wait for the next raise). A handler bound to a receiver is
// never called once that receiver is destroyed. An exception in one handler is logged and the
// others still run.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Scoped: the returned connection owns the subscription.
    [[nodiscard]] Connection connect(Handler handler) {
        return Connection(core_, core_->add(std::move(handler), OwnerToken{}));
    }
    [[nodiscard]] Connection connect(const Tracked& receiver, Handler handler) {
        return Connection(core_, core_->add(std::move(handler), OwnerToken(receiver)));
    }

    // Unscoped, for subscribe/unsubscribe pairs: returns an id for remove(). Duplicates are allowed.
    uint64_t add(Handler handler) { return core_->add(std::move(handler), OwnerToken{}); }
    uint64_t add(const Tracked& receiver, Handler handler) {
        return core_->add(std::move(handler), OwnerToken(receiver));
    }
    // Removes one subscription; a raise in progress still calls it (it holds a snapshot).
    void remove(uint64_t id) { core_->disconnect(id, false); }
    void clear() { core_->slots.clear(); }

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& slot : core_->slots)
            if (!slot->dropped && slot->owner.alive()) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

    void emit(Args... args) const {
        if (core_->slots.empty()) return;
        const auto snapshot = core_->slots;
        for (const auto& slot : snapshot) {
            if (slot->dropped || !slot->owner.alive()) continue;
            guarded([&] { slot->handler(args...); });
        }
    }
    void operator()(Args... args) const { emit(args...); }

private:
    struct Slot {
        uint64_t id;
        Handler handler;
        OwnerToken owner;
        bool dropped = false;
    };
    struct Core : detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t next_id = 1;
        uint64_t add(Handler handler, OwnerToken owner) {
            const uint64_t id = next_id++;
            slots.push_back(std::make_shared<Slot>(Slot{id, std::move(handler), std::move(owner)}));
            return id;
        }
        void disconnect(uint64_t id, bool drop_now) override {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->id == id) {
                    if (drop_now) (*it)->dropped = true;
                    slots.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
