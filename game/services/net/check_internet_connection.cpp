#include "game/services/net/check_internet_connection.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/net/http_host.h"
#include "engine/net/http_request.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kAllFailed = "All URL checks failed";

}  // namespace

bool Check_Internet_Connection::lastCheckSuccessful() {
    return engine::Runtime::current().class_state<ClassState>().lastCheckSuccessful;
}

void Check_Internet_Connection::set_lastCheckSuccessful(bool successful) {
    engine::Runtime::current().class_state<ClassState>().lastCheckSuccessful = successful;
}

void Check_Internet_Connection::start() {
    connectionStringBuilder.clear();
    if (internetDialog) internetDialog->set_active(!lastCheckSuccessful());
    loop_ = start_routine(check_loop());
}

// The check ends with the component; it does not come back when re-enabled.
void Check_Internet_Connection::on_disable() {
    loop_.stop();
    release_request();
}

void Check_Internet_Connection::on_destroy() { release_request(); }

void Check_Internet_Connection::release_request() {
    if (request_) request_->abort();
    request_.reset();
}

engine::Routine Check_Internet_Connection::check_loop() {
    for (;;) {
        float remaining = checkInterval;
        connectionStringBuilder.clear();
        while (remaining > 0.0f) {
            if (countdownText)
                countdownText->set_text("Next check in: " + engine::text::fixed(remaining, 2) + " seconds");
            remaining -= runtime().delta_time();
            co_await engine::next_frame();
        }

        bool success = false;
        // By position: the list is scene data and may change while a request is out.
        for (std::size_t i = 0; i < urlsToCheck.size(); ++i) {
            const std::string url = urlsToCheck[i];
            // One request at a time: the next starts only once this one has ended.
            request_ = engine::http_client(runtime()).get(url, kRequestTimeoutSeconds);
            // request_ keeps the request alive for as long as the routine waits on it.
            const engine::HttpRequest* request = request_.get();
            auto answered = engine::wait_until([request] { return request->done() || request->aborted(); });
            co_await answered;
            const engine::HttpResult result = request->result();
            if (!result.ok()) {
                engine::log::info("Request Failed for " + url + ": " + result.error);
            } else {
                connectionStringBuilder += "Connected to: " + url + "\n";
                if (connectionStatusText) connectionStatusText->set_text(connectionStringBuilder);
                if (internetDialog) internetDialog->set_active(false);
                engine::log::info("Request Successful: " + url);
                success = true;
            }
            request_.reset();
            if (success && break_when_sucess_connected) break;
        }

        if (success) {
            set_lastCheckSuccessful(true);
        } else {
            if (internetDialog) internetDialog->set_active(true);
            engine::log::info(std::string("All Requests Failed: ") + kAllFailed);
            if (connectionStatusText)
                connectionStatusText->set_text(std::string("No Internet Connection: ") + kAllFailed);
            set_lastCheckSuccessful(false);
        }
        // With no countdown and no address a round would never yield.
        if (urlsToCheck.empty()) co_await engine::next_frame();
    }
}
