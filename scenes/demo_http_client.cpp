#include "scenes/demo_http_client.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "engine/core/dispatcher.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "engine/net/http_host.h"

namespace scenes {

namespace {

// A quick site's answer, well inside the check's 3 s time-out.
constexpr std::int64_t kLatencyMs = 150;

// Answers every GET with a 200 once kLatencyMs of frame time has passed, in request order. It
// keeps only the requests still waiting, so a run of any length costs it nothing more.
class DemoHttpClient final : public engine::HttpClient {
public:
    explicit DemoHttpClient(engine::Dispatcher& dispatcher) : dispatcher_(dispatcher) {}
    ~DemoHttpClient() override {
        for (auto& waiting : waiting_)
            if (!waiting.request->done()) waiting.request->abort();
    }

    void advance(std::int64_t elapsed_ms) {
        now_ms_ += elapsed_ms;
        while (!waiting_.empty() && waiting_.front().due_ms <= now_ms_) {
            std::shared_ptr<engine::HttpRequest> request = std::move(waiting_.front().request);
            waiting_.pop_front();
            if (request->aborted()) continue;
            dispatcher_.post([request = std::move(request)] { request->finish(engine::HttpResult::success(200)); });
        }
    }

private:
    struct Waiting {
        std::shared_ptr<engine::HttpRequest> request;
        std::int64_t due_ms = 0;
    };

    void begin(const std::shared_ptr<engine::HttpRequest>& request) override {
        waiting_.push_back({request, now_ms_ + kLatencyMs});
    }

    engine::Dispatcher& dispatcher_;
    std::int64_t now_ms_ = 0;
    std::deque<Waiting> waiting_;
};

}  // namespace

void install_demo_http_client(engine::Runtime& runtime) {
    auto& client = engine::install_http_client(runtime, std::make_unique<DemoHttpClient>(runtime.dispatcher()));
    // Whole milliseconds move the client; the fractions carry over. A later install replaces
    // this client, and the hook then leaves the newer one alone.
    auto carry = std::make_shared<double>(0.0);
    DemoHttpClient* installed = &client;
    runtime.add_phase_hook(engine::Phase::FrameEnd, [&runtime, carry, installed] {
        if (&engine::http_client(runtime) != installed) return;
        *carry += static_cast<double>(runtime.unscaled_delta_time()) * 1000.0;
        const double whole = std::floor(*carry);
        *carry -= whole;
        if (whole >= 1.0) installed->advance(static_cast<std::int64_t>(whole));
    });
}

}  // namespace scenes
