#pragma once

#include <cstdint>
#include <string>

// The reply of the cloud function "GetServerTime".
struct ServerTimeResponse {
    // Milliseconds since 1970-01-01T00:00:00 UTC.
    std::int64_t timestamp = 0;
    // The server's own rendering of the date: carried and logged, never read.
    std::string formattedDate;
};
