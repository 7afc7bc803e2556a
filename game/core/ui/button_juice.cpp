#include "game/core/ui/button_juice.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"

void ButtonJuice::awake() {
    if (!targetButton) targetButton = get<engine::Button>();
}

void ButtonJuice::start() {
    if (targetButton) listener_ = targetButton->connect(*this, [this] { punch(); });
}

void ButtonJuice::punch() {
    engine::Transform& t = targetButton->transform();
    engine::TweenSequence sequence = engine::tween_sequence(runtime());
    // With the defaults the scale goes to 1.1 in 0.1 seconds and back to 1 in another 0.1.
    sequence.append(engine::tween_scale(t, scaleFactor, duration).set_ease(engine::Ease::OutQuad))
        .append(engine::tween_scale(t, 1.0f, duration).set_ease(engine::Ease::InQuad));
    sequence.set_target(targetButton->object());
}
