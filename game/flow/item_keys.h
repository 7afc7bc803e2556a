#pragma once

// Names of the reward items of the result windows.
struct Item_Keys {
    static constexpr const char* Cash_keys = "Cash";
};
