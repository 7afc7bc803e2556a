/*
 * Stateless helpers for one-shot sounds, random picks, delimiter-based text search and
 * replacement, angles, folders and terrain textures. Most are independent; the shared work sits in
 * a few private functions, such as the one that builds both kinds of sound and the one that
 * escapes delimiters for regex patterns. Random values come from the current runtime's generator,
 * and the terrain texture lookup builds on the layer mix.
 */
#include "game/player/controller/utilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <system_error>

#include "engine/core/text.h"
#include "engine/media/audio_source.h"
#include "engine/media/terrain.h"
#include "game/player/controller/random_helper.h"

namespace Corvane::Utility {

namespace {

// The product's folder name under the user's documents.
constexpr std::string_view kProductName = "arena";

// The returned source belongs to the temporary object, so a caller must not keep the reference
// past the clip's length. Without a clip the removal delay is 0.
engine::AudioSource& one_shot(const engine::Vec3& position, const engine::AudioClipHandle& clip, float volume,
                              float spatial_blend) {
    engine::Runtime& runtime = engine::Runtime::current();
    engine::Object& holder = runtime.create_object("OneShotAudio");
    holder.transform().set_position(position);
    auto& source = holder.add<engine::AudioSource>();
    source.set_clip(clip);
    source.set_volume(volume);
    source.set_spatial_blend(spatial_blend);
    source.play();
    runtime.destroy(holder, clip ? clip->length() : 0.0);
    return source;
}

// A character as a literal in a pattern: the caller means the character itself, whatever it is
// (a letter must not turn into a class escape such as \b or \d).
std::string literal(char c) {
    // Only characters with a meaning in a pattern get a backslash. The hyphen and closing bracket
    // matter because RegexReplace also puts the literal inside a character class.
    static constexpr std::string_view special = "^$\\.*+?()[]{}|/-";
    std::string out;
    if (special.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // Going through unsigned char matters: std::tolower has undefined behaviour for negative
    // values, which bytes above 127 become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A variable that is set but empty counts as unset.
std::string env_or(const char* name, std::string fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::move(fallback);
}

// An explicit documents variable wins over the home folder, and without a home the path is
// relative to the working directory.
std::string documents_folder() {
    const std::string home = env_or("HOME", ".");
    return env_or("XDG_DOCUMENTS_DIR", home + "/Documents");
}

// Where the game's own files live: beside the running program.
std::string game_data_folder() {
    // The error-code overloads keep a failed lookup from throwing; the working directory then
    // stands in for the program's folder.
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

}  // namespace

engine::AudioSource& Utilities::PlayOneShot2D(const engine::Vec3& position,
                                              const engine::AudioClipHandle& clip, float volume) {
    return one_shot(position, clip, volume, 0.0f);
}

engine::AudioSource& Utilities::PlayOneShot3D(const engine::Vec3& position,
                                              const engine::AudioClipHandle& clip, float volume) {
    return one_shot(position, clip, volume, 1.0f);
}

engine::Color Utilities::MoveTowards(const engine::Color& color, const engine::Color& target,
                                     float maxDelta) {
    using engine::maths::move_towards;
    // Channels move independently, so one with a shorter way to go arrives earlier than the
    // others.
    return {move_towards(color.r, target.r, maxDelta), move_towards(color.g, target.g, maxDelta),
            move_towards(color.b, target.b, maxDelta), move_towards(color.a, target.a, maxDelta)};
}

bool Utilities::CompareLayer(engine::LayerMask layermask, int32_t layer) {
    // Shift counts wrap at 32, negative layers included.
    const auto bit = static_cast<uint32_t>(layer) & 31u;
    // Layer 33 tests bit 1 and layer -1 tests bit 31; the mask also keeps the shift count in the
    // range the language defines.
    return (layermask & (1u << bit)) != 0;
}

std::vector<int32_t> Utilities::RandomArray(int32_t min, int32_t max, int32_t count) {
    return Corvane::Helpers::RandomHelper::RandomList(min, max, count);
}

int32_t Utilities::RandomUnique(int32_t min, int32_t max, int32_t last) {
    // Widened to 64 bits so that adding 1 to the largest int32 cannot overflow.
    if (static_cast<int64_t>(min) + 1 >= max) return min;
    // A fresh helper seeded with the caller's last value keeps no state between calls. Here max is
    // a count: for (2, 5, 3) the range is 2 to 6, and leaving out 3 gives 2, 4, 5 or 6.
    Corvane::Helpers::RandomHelper pick;
    pick._old = last;
    return pick.Range(min, max);
}

bool Utilities::IsInRange(const engine::Vec2& vector, float value) {
    return vector.x < value && value < vector.y;
}

float Utilities::Random(const engine::Vec2& vector) {
    return engine::Runtime::current().random().range(vector.x, vector.y);
}

std::string Utilities::GetPath(const engine::Object& obj) {
    if (!obj.parent()) return "null";
    std::string path = obj.name();
    for (const engine::Object* o = obj.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

std::string Utilities::GetBetween(std::string_view str, char start, char end) {
    // Either character can open or close the piece, so "a]b[c" with brackets gives "b". If no
    // second one follows, the piece runs to the end of the string.
    const std::size_t first = str.find_first_of(std::string{start, end});
    if (first == std::string_view::npos) return {};
    const std::string_view rest = str.substr(first + 1);
    return std::string(rest.substr(0, rest.find_first_of(std::string{start, end})));
}

bool Utilities::ContainsChar(std::string_view str, char ch) { return str.find(ch) != std::string_view::npos; }

std::string Utilities::RegexBetween(const std::string& str, char start, char end) {
    // The lazy group stops at the nearest end character: "[a][b]" gives "a", not "a][b". A dot
    // does not match a line break, so a span must lie on one line.
    const std::regex pattern(literal(start) + "(.*?)" + literal(end));
    std::smatch match;
    return std::regex_search(str, match, pattern) ? match[1].str() : str;
}

std::vector<std::string> Utilities::RegexBetweens(const std::string& str, char start, char end) {
    const std::regex pattern(literal(start) + "(.*?)" + literal(end));
    std::vector<std::string> out;
    // Matches do not overlap, and an empty pair such as "[]" adds an empty string.
    for (auto it = std::sregex_iterator(str.begin(), str.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

bool Utilities::RegexMatch(const std::string& str, char start, char end, const std::string& tag) {
    // The tag goes in unescaped and works as a pattern; a malformed one makes std::regex throw.
    return std::regex_search(str, std::regex(literal(start) + "(" + tag + ")" + literal(end)));
}

std::string Utilities::ReplacePart(const std::string& str, char start, char end, const std::string& replace) {
    const std::size_t from = str.find(start);
    const std::size_t to = str.find(end);
    // Without both characters, or with the end before the start, there is no span to replace.
    if (from == std::string::npos || to == std::string::npos || to < from) return str;
    // The span includes both delimiters, and other spans with different text stay: replacing in
    // "{a} {a} {b}" with "x" gives "x x {b}".
    return engine::text::replace_all(str, std::string_view(str).substr(from, to - from + 1), replace);
}

std::string Utilities::RegexReplace(const std::string& str, char start, char end,
                                    const std::string& replace) {
    // At least one character must lie between the delimiters, so "[]" is left as it is. Unlike the
    // lazy dot, this class also matches line breaks.
    const std::regex pattern(literal(start) + "([^" + literal(end) + "]+)" + literal(end));
    // The delimiters are replaced too. The replacement follows regex format rules, so "$1" inserts
    // the text that stood between them.
    return std::regex_replace(str, pattern, replace);
}

std::string Utilities::RegexReplaceTag(const std::string& str, char start, char end, const std::string& tag,
                                       const std::string& replace) {
    return std::regex_replace(str, std::regex(literal(start) + "(" + tag + ")" + literal(end)), replace);
}

bool Utilities::RegexMatchWord(const std::string& str, const std::string& word) {
    // The word is not escaped, so pattern characters in it keep their special meaning.
    return std::regex_search(str, std::regex("\\b" + word + "\\b", std::regex::icase));
}

bool Utilities::ContainsAnyCase(std::string_view str, std::string_view needle) {
    return lower(str).find(lower(needle)) != std::string::npos;
}

std::string Utilities::TitleCase(std::string_view str) { return engine::text::title_case(str); }

engine::Vec3 Utilities::Clamp(const engine::Vec3& vector, float min, float max) {
    using engine::maths::clamp;
    return {clamp(vector.x, min, max), clamp(vector.y, min, max), clamp(vector.z, min, max)};
}

float Utilities::RealSignedAngle(const engine::Transform& tr, const engine::Transform& other) {
    const engine::Vec3 local = tr.inverse_transform_point(other.position());
    // Taking x before z puts 0 straight ahead along z and positive angles toward positive x: a
    // local point (1, 0, 1) gives 45. The result lies between -180 and 180.
    return std::nearbyint(std::atan2(local.x, local.z) * engine::maths::kRad2Deg);
}

// A single correction, not a full wrap: 400 becomes 40, but 725 becomes 365. Exactly 360 or -360
// stays.
float Utilities::FixAngle(float angle) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle;
}

std::string Utilities::GetFolderPath(FilePath filepath, bool root) {
    // Root paths come back without a trailing slash, while the product and data paths below end in
    // one, so callers must join file names accordingly.
    if (root) return filepath == FilePath::DocumentsPath ? documents_folder() : game_data_folder();
    if (filepath == FilePath::DocumentsPath)
        return documents_folder() + "/" + std::string(kProductName) + "/";
    return game_data_folder() + "/Data/";
}

std::vector<float> Utilities::TerrainTextureMix(const engine::Terrain& terrain, const engine::Vec3& worldPos) {
    int x = 0, z = 0;
    // The cell is looked up once, and every layer's weight is then read from that same cell.
    terrain.alphamap_cell(worldPos, x, z);
    std::vector<float> mix(terrain.layers.size(), 0.0f);
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = terrain.weight(x, z, static_cast<int>(i));
    return mix;
}

std::optional<std::string> Utilities::TerrainPosToTex(const engine::Terrain& terrain, const engine::Vec3& worldPos) {
    const std::vector<float> mix = TerrainTextureMix(terrain, worldPos);
    // A terrain without layers has no heaviest one, and reading index 0 below would be out of
    // bounds.
    if (mix.empty()) return std::nullopt;
    std::size_t heaviest = 0;
    // The strict comparison keeps the earlier layer on a tie: weights 0.4, 0.4, 0.2 choose index
    // 0.
    for (std::size_t i = 1; i < mix.size(); ++i)
        if (mix[i] > mix[heaviest]) heaviest = i;
    const std::string& texture = terrain.layers[heaviest].diffuse_texture;
    // A heaviest layer without a texture name gives no result; the next heaviest is not tried.
    if (texture.empty()) return std::nullopt;
    return texture;
}

}  // namespace Corvane::Utility
