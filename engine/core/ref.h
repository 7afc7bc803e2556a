#pragma once

#include <memory>
#include <type_traits>

namespace engine {

namespace detail {
struct LifeToken {
    bool alive = true;
};
}  // namespace detail

// Base of everything a Ref can point at (objects, components). Its life token reads dead
// from the moment the engine destroys it, before its memory goes.
class Tracked {
public:
    Tracked() : life_(std::make_shared<detail::LifeToken>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<detail::LifeToken>& life_token() const { return life_; }

protected:
    void mark_dead() { life_->alive = false; }

private:
    std::shared_ptr<detail::LifeToken> life_;
};

// A handle to another object or component. Tests false once the target is destroyed; the
// only way a field may hold another object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target)
            life_ = static_cast<const Tracked*>(target)->life_token();
        else
            life_.reset();
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    // get() == target for a live target, asking the life token only on a match.
    bool refers_to(const T* target) const { return ptr_ == target && target && life_ && life_->alive; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when the handle was set and its target has since been destroyed.
    bool expired() const { return life_ && !life_->alive; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::LifeToken> life_;
};

// A weak owner check for callbacks handed over from other threads: tests whether the owner
// that issued it is still alive. Read on the game thread only.
class OwnerToken {
public:
    OwnerToken() = default;
    explicit OwnerToken(const Tracked& owner) : life_(owner.life_token()) {}
    explicit OwnerToken(std::shared_ptr<detail::LifeToken> life) : life_(std::move(life)) {}
    bool alive() const { return !life_ || life_->alive; }
    bool bound() const { return static_cast<bool>(life_); }

private:
    std::shared_ptr<detail::LifeToken> life_;
};

}  // namespace engine
