#pragma once

// The equipment slots. Only "Weapon" is filled by code.
struct Equipment_Slot_Key {
    static constexpr const char* Wepaon = "Weapon";
    static constexpr const char* Body = "Body";
};

// The items the game defines: its three guns.
struct Equipment_Item_Key {
    static constexpr const char* Desert_Eagle = "Desert_Eagle";
    static constexpr const char* Revolver = "Revolver";
    static constexpr const char* PB = "PB";
};
