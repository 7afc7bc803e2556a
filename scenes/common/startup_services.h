#pragma once

namespace engine {
class Object;
class Runtime;
}  // namespace engine
class Splash_Manager;
class ToastEffect;

namespace scenes {

// Which of the launch's services a game carries. Every game starts them in the same order; the
// switches are for a game whose build leaves one out.
struct StartupServices {
    // Online start-up with one anonymous sign-in, the server time and the clock that passes it on.
    bool online = true;
    // The clock stops play (time scale 0) until the server time arrives.
    bool pause_until_server_time = false;
    bool analytics = true;
    bool banner = true;
    bool interstitial = true;
    bool open_ad = true;
    bool internet_check = true;
    bool fps_counter = false;
    bool keep_screen_awake = true;
    bool frame_rate = true;
};

// The launch's services on one keep-alive object "Services", made in the first scene that asks
// and found again by every later one, so a scene change starts no second sign-in, probe loop or
// ad load. Carries, as switched: OrvaneServiceManager, Get_Time_Example, Time_Manager (with its
// hidden waiting screen "Waiting_Screen"), Ondrel, Pellix_Banner, Pellix_Interstitial_Ads,
// Pellix_Open_Ad, Check_Internet_Connection (with its hidden "No_Internet_Dialog"), FPSCounter,
// KeepScreenAwake and UnlockFrameRate.
engine::Object& startup_services(engine::Runtime& rt, const StartupServices& services = {});

// How a game's splash looks and sounds.
struct SplashLook {
    // The flash's length; the splash goes at its end.
    float flash_seconds = 1.5f;
    // The flash's sound clip, and its length; none when the name is empty.
    const char* sound = "";
    float sound_seconds = 0.0f;
    // The splash picture is an interface image.
    bool image = false;
};

// The splash of a launch's first scene: a flash with its sound, then it disappears and the
// app-open ad shows. It plays once a launch (Splash_Manager keeps that).
Splash_Manager& splash(engine::Runtime& rt, const SplashLook& look = {});

// The scene's toast: a canvas "ToastCanvas" with the ToastEffect and its three anchors (start,
// stay, end a hundred units apart) and a toast template whose text a Toast_Component reaches.
// Every scene holding a rewarded placement carries one, so "Ad load failed" has a place to show.
// Made once per scene; a second call returns the first.
ToastEffect& toast_stage(engine::Runtime& rt);

}  // namespace scenes
