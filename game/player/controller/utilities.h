#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/audio_clip.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class AudioSource;
}

namespace engine {
class Terrain;
}

namespace Corvane::Utility {

enum class FilePath : int32_t { GameDataPath = 0, DocumentsPath = 1 };

// Small helpers shared by the player code.
class Utilities {
public:
    // The component of type T on the object (and, with includeChildren, below it; the object
    // first). Whether one was found.
    template <class T>
    static bool HasComponent(const engine::Object& go, T*& instance, bool includeChildren) {
        instance = includeChildren ? go.get_in_children<T>() : go.get<T>();
        return instance != nullptr;
    }
    template <class T>
    static bool HasComponent(const engine::Transform& tr, T*& instance, bool includeChildren) {
        return HasComponent<T>(tr.object(), instance, includeChildren);
    }

    // A sound on its own object "OneShotAudio" at position, flat (2D) or positional (3D), gone
    // once the clip has played.
    static engine::AudioSource& PlayOneShot2D(const engine::Vec3& position,
                                              const engine::AudioClipHandle& clip, float volume);
    static engine::AudioSource& PlayOneShot3D(const engine::Vec3& position,
                                              const engine::AudioClipHandle& clip, float volume);

    // Each channel toward the target by at most maxDelta.
    static engine::Color MoveTowards(const engine::Color& color, const engine::Color& target, float maxDelta);

    static bool CompareLayer(engine::LayerMask layermask, int32_t layer);
    // `count` values of the `max` consecutive integers from min, shuffled.
    static std::vector<int32_t> RandomArray(int32_t min, int32_t max, int32_t count);
    // min when min + 1 >= max; otherwise one of the `max` integers from min other than last.
    static int32_t RandomUnique(int32_t min, int32_t max, int32_t last);
    // Strictly between the vector's x and y.
    static bool IsInRange(const engine::Vec2& vector, float value);

    template <class T>
    static const T& Random(const std::vector<T>& items) {
        if (items.empty()) throw engine::ArgumentError("Random needs at least one item");
        const auto size = static_cast<int32_t>(items.size());
        return items[static_cast<std::size_t>(engine::Runtime::current().random().range(0, size))];
    }
    static float Random(const engine::Vec2& vector);

    // "null" for a root object; otherwise the names from the root down to the object, by "/".
    static std::string GetPath(const engine::Object& obj);

    // The second piece of str split at either character; empty when there is no second piece.
    static std::string GetBetween(std::string_view str, char start, char end);
    static bool ContainsChar(std::string_view str, char ch);
    // The text between the first start and end characters; str itself when there is none.
    static std::string RegexBetween(const std::string& str, char start, char end);
    static std::vector<std::string> RegexBetweens(const std::string& str, char start, char end);
    // Whether start, a match of the pattern tag, and end appear in a row.
    static bool RegexMatch(const std::string& str, char start, char end, const std::string& tag);
    // Replaces every copy of the span from the first start to the first end character.
    static std::string ReplacePart(const std::string& str, char start, char end, const std::string& replace);
    static std::string RegexReplace(const std::string& str, char start, char end, const std::string& replace);
    static std::string RegexReplaceTag(const std::string& str, char start, char end, const std::string& tag,
                                       const std::string& replace);
    // Whether the pattern word stands as a whole word, ignoring case.
    static bool RegexMatchWord(const std::string& str, const std::string& word);
    static bool ContainsAnyCase(std::string_view str, std::string_view needle);
    static std::string TitleCase(std::string_view str);

    static engine::Vec3 Clamp(const engine::Vec3& vector, float min, float max);
    // The horizontal angle of other in tr's frame, in whole degrees (half to even).
    static float RealSignedAngle(const engine::Transform& tr, const engine::Transform& other);
    // Takes one turn off an angle beyond ±360.
    static float FixAngle(float angle);
    static std::string GetFolderPath(FilePath filepath, bool root);
    // The splat-map layer weights of the terrain at a world position, one per layer.
    static std::vector<float> TerrainTextureMix(const engine::Terrain& terrain, const engine::Vec3& worldPos);
    // The diffuse texture of the heaviest layer there (the first of equal ones), or none.
    static std::optional<std::string> TerrainPosToTex(const engine::Terrain& terrain, const engine::Vec3& worldPos);
};

}  // namespace Corvane::Utility
