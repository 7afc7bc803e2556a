/*
 * Draws random country names and finds the image for a name, both from the countries table. The
 * awake method must run before the first draw, since it fills the name list.
 */
#include "game/progression/leaderboard/random_country_generator.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

void Random_Country_Generator::awake() {
    // Cleared first so that a repeated call does not double the names.
    countryNameList.clear();
    countryNameList.reserve(countries.size());
    for (const Country& country : countries) countryNameList.push_back(country.countryName);
}

std::string Random_Country_Generator::GetRandomCountry() {
    if (countryNameList.empty()) return {};
    const int32_t index = runtime().random().range(0, static_cast<int32_t>(countryNameList.size()));
    return countryNameList[static_cast<std::size_t>(index)];
}

std::string Random_Country_Generator::GetCountryImage(const std::string& countryName) const {
    // Names must match exactly, and the first match wins.
    for (const Country& country : countries)
        if (country.countryName == countryName) return country.countryImage;
    engine::log::error("Country image not found for country: " + countryName);
    return {};
}
