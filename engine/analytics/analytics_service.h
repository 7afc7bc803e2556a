#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Fail, Complete };

std::string_view to_string(ProgressionStatus status);

// The analytics service the games report to. Game thread only.
class AnalyticsService {
public:
    using Status = ProgressionStatus;

    virtual ~AnalyticsService() = default;

    // The id later events carry; may come before or after initialize().
    virtual void set_custom_user_id(const std::string& id) = 0;
    virtual void initialize() = 0;
    virtual void progression(ProgressionStatus status, const std::string& name) = 0;
    virtual void design(const std::string& name, float value) = 0;
};

}  // namespace engine
