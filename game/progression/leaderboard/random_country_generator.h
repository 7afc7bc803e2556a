#pragma once

#include <string>
#include <vector>

#include "game/core/singleton.h"

// The countries a leaderboard competitor can come from, with their flags.
class Random_Country_Generator : public Singleton<Random_Country_Generator> {
public:
    struct Country {
        // A country code.
        std::string countryName;
        // The flag sprite by name; empty until the scene gives one.
        std::string countryImage;
    };

    std::vector<Country> countries{{"US", ""},  {"JP", ""}, {"VN", ""}, {"FR", ""}, {"CR", ""},
                                   {"KOR", ""}, {"UK", ""}, {"BE", ""}, {"PL", ""}};
    // The codes of `countries`, taken when the manager is created.
    std::vector<std::string> countryNameList;

    // Empty text when the list holds no country.
    std::string GetRandomCountry();
    // The flag of the first country with that code; empty when it has none or no country matches
    // (the latter logged as an error).
    std::string GetCountryImage(const std::string& countryName) const;

    void awake() override;
};
