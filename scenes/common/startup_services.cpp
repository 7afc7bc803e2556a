#include "scenes/common/startup_services.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/stayward.h"
#include "game/core/ui/toast_component.h"
#include "game/core/ui/toast_effect.h"
#include "game/core/util/app_settings.h"
#include "game/flow/splash_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/analytics/fps_counter.h"
#include "game/services/analytics/ondrel.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/orvane_service_manager.h"
#include "game/services/online/time_manager.h"

using namespace engine;

namespace scenes {

namespace {

Text& label(Runtime& rt, const char* name, Object& parent) { return rt.create_object(name, &parent).add<Text>(); }

Object& hidden(Runtime& rt, const char* name, Object& parent) {
    Object& o = rt.create_object(name, &parent);
    o.set_active(false);
    return o;
}

}  // namespace

Object& startup_services(Runtime& rt, const StartupServices& services) {
    if (Object* made = rt.find_object("Services"); made && made->get<Stayward>()) return *made;
    Object& root = rt.create_object("Services");
    root.add<Stayward>();
    if (services.online) {
        root.add<OrvaneServiceManager>();
        root.add<Get_Time_Example>();
        auto& clock = root.add<Time_Manager>();
        clock.gmtTimeText = &label(rt, "GmtTime", root);
        clock.simulatedTimeText = &label(rt, "SimulatedTime", root);
        clock.loading_screen = &hidden(rt, "Waiting_Screen", root);
        clock.pause_game_when_resume = services.pause_until_server_time;
    }
    if (services.analytics) root.add<Ondrel>();
    if (services.banner) root.add<Pellix_Banner>();
    if (services.interstitial) root.add<Pellix_Interstitial_Ads>();
    if (services.open_ad) root.add<Pellix_Open_Ad>();
    if (services.internet_check) {
        auto& check = root.add<Check_Internet_Connection>();
        Object& dialog = hidden(rt, "No_Internet_Dialog", root);
        check.internetDialog = &dialog;
        check.connectionStatusText = &label(rt, "Connection_Status", dialog);
        check.countdownText = &label(rt, "Countdown", root);
    }
    if (services.fps_counter) {
        auto& fps = root.add<FPSCounter>();
        fps.fpsText = &label(rt, "FPS", root);
        fps.avgFpsText = &label(rt, "Average_FPS", root);
    }
    if (services.keep_screen_awake) root.add<KeepScreenAwake>();
    if (services.frame_rate) root.add<UnlockFrameRate>();
    return root;
}

Splash_Manager& splash(Runtime& rt, const SplashLook& look) {
    auto controller = std::make_shared<AnimatorController>("Splash");
    controller->add_state("Idle", AnimationClip("Splash_Idle", 1.0f, true));
    AnimationClip flash("Splash_Flash", look.flash_seconds);
    flash.add_event(0.1f, "flash_sound").add_event(1.0f, "disappear");
    controller->add_state("flash", flash);
    AnimationClip gone("Splash_Disappear", 0.5f);
    gone.add_event(1.0f, "on_splash_end");
    controller->add_state("disappear", gone);

    Object& root = rt.create_object("Splash");
    root.add<Animator>(controller);
    auto& sound = root.add<AudioSource>();
    if (*look.sound != '\0') sound.set_clip(make_audio_clip(look.sound, look.sound_seconds));
    auto& manager = root.add<Splash_Manager>();
    Object& picture = rt.create_object("Splash_Image", &root);
    if (look.image) picture.add<Image>();
    manager.splash_object = &picture;
    manager.show_open_ad_when_loading_end = true;
    return manager;
}

ToastEffect& toast_stage(Runtime& rt) {
    if (ToastEffect* made = rt.find_first<ToastEffect>()) return *made;
    // The canvas holds nothing but the toasts it shows.
    Object& stage = rt.create_object("Toast_Stage");
    Object& canvas = rt.create_object("ToastCanvas", &stage);
    canvas.add<RectTransform>();
    auto anchor = [&](const char* name, float y) {
        Object& o = rt.create_object(name, &stage);
        o.transform().set_local_position({0.0f, y, 0.0f});
        return &o;
    };
    auto& toasts = rt.create_object("Toasts", &stage).add<ToastEffect>();
    toasts.canvasTransform = &canvas;
    toasts.startPoint = anchor("Toast_Start", 0.0f);
    toasts.stayPoint = anchor("Toast_Stay", 100.0f);
    toasts.endPoint = anchor("Toast_End", 200.0f);
    toasts.toastPrefab = Prefab{"Toast", [](Object& root) {
                                    root.add<RectTransform>();
                                    root.add<CanvasGroup>();
                                    Text& text = root.runtime().create_object("Label", &root).add<Text>();
                                    root.add<Toast_Component>().toast_text = &text;
                                }};
    return toasts;
}

}  // namespace scenes
