/*
 * Checks that an HTTP error result built from a bare status code keeps that code, is not ok, and
 * describes itself with an HTTP/1.1 status line.
 */
#include "engine/net/http_result.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HttpResult, HttpErrorsCarryTheStatusLine) {
    struct Case {
        int status;
        const char* text;
    };
    // 599 has no standard reason phrase, so its line must end right after the number, without a
    // trailing space.
    const Case cases[] = {
        {400, "HTTP/1.1 400 Bad Request"},         {404, "HTTP/1.1 404 Not Found"},
        {429, "HTTP/1.1 429 Too Many Requests"},   {500, "HTTP/1.1 500 Internal Server Error"},
        {503, "HTTP/1.1 503 Service Unavailable"}, {599, "HTTP/1.1 599"},
    };
    for (const auto& c : cases) {
        const HttpResult result = HttpResult::http_error(c.status);
        EXPECT_EQ(result.kind, HttpResultKind::HttpError);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.text);
        EXPECT_FALSE(result.ok());
    }
}

}  // namespace
}  // namespace engine
