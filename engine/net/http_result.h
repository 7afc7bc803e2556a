#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class HttpResultKind { Success, NetworkError, HttpError };

std::string_view to_string(HttpResultKind kind);

// The outcome of one HTTP request. Network errors (time-outs, resolve and connect failures,
// TLS failures, too many redirects) carry status 0 unless a response had already started;
// HTTP errors are final statuses of 400 and above.
struct HttpResult {
    HttpResultKind kind = HttpResultKind::NetworkError;
    int status = 0;
    std::string error;

    bool ok() const { return kind == HttpResultKind::Success; }

    static HttpResult success(int status);
    // Status 400 and above; the text is the status line, e.g. "HTTP/1.1 404 Not Found".
    static HttpResult http_error(int status);
    static HttpResult network_error(std::string text, int status = 0);
};

// The standard reason phrase of a status ("Not Found"), empty for codes without one.
std::string_view http_reason_phrase(int status);

// "HTTP/1.1 404 Not Found"; the reason is left out for codes without a standard phrase.
// Built from the code rather than taken from the wire so the text is the same over HTTP/2
// and whatever a server chose to send.
std::string http_status_line(int status);

}  // namespace engine
