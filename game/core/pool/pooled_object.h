#pragma once

namespace Tessaline {

// Hooks for pooled objects that want to hear about hand-out and bulk discards.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    virtual void OnRequestedFromPool() = 0;
    virtual void DiscardToPool() = 0;
};

}  // namespace Tessaline
