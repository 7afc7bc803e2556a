#include "engine/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// How long the worker sleeps when nothing needs it; get(), abort() and shutdown wake it
// early, and libcurl's own timers cut the wait short whenever a transfer is due.
constexpr int kIdleWaitMs = 1000;

void init_curl_once() {
    // If the callable throws, the flag stays unset, so the next client constructed tries the
    // initialisation again.
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK)
            throw Error(std::string("libcurl could not be initialised: ") + curl_easy_strerror(code));
    });
}

// Loopback traffic stays on the machine even when a proxy is configured for everything else.
std::string no_proxy_list() {
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    std::string list = env ? env : "";
    // libcurl treats the asterisk as a wildcard only when it is the whole list, so appending to it
    // would lose its meaning.
    if (list == "*") return list;
    if (!list.empty()) list += ',';
    list += "localhost,127.0.0.1,::1";
    return list;
}

// Reports every byte as consumed, since a smaller count makes libcurl fail the transfer. With no
// callback set, libcurl would write the body to standard output.
size_t discard_body(char*, size_t size, size_t count, void*) { return size * count; }

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    // libcurl keeps this buffer's address, so a Transfer must not move while its handle lives; the
    // worker holds each through a unique_ptr.
    std::array<char, CURL_ERROR_SIZE> error{};
};

}  // namespace

struct CurlHttpClient::Core {
    Core(Dispatcher& dispatcher, Settings settings)
        : dispatcher(dispatcher), settings(std::move(settings)), no_proxy(no_proxy_list()) {}

    void wake() {
        std::lock_guard lock(mutex);
        // An abort hook can arrive while the client is being torn down. The lock keeps the handle
        // from being cleaned up during the wakeup, and null means it is already gone.
        if (multi) curl_multi_wakeup(multi);
    }

    void run();
    void start(std::vector<std::unique_ptr<Transfer>>& active, std::shared_ptr<HttpRequest> request);
    CURLcode configure(Transfer& transfer) const;
    void collect_finished(std::vector<std::unique_ptr<Transfer>>& active);
    void release(Transfer& transfer);
    void post(std::shared_ptr<HttpRequest> request, HttpResult result);

    Dispatcher& dispatcher;
    const Settings settings;
    const std::string no_proxy;

    std::mutex mutex;
    CURLM* multi = nullptr;  // set before the worker starts, cleared after it is joined
    std::vector<std::shared_ptr<HttpRequest>> incoming;
    bool stopping = false;
};

void CurlHttpClient::Core::run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<std::shared_ptr<HttpRequest>> fresh;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            fresh.swap(incoming);
        }
        for (auto& request : fresh) start(active, std::move(request));

        std::erase_if(active, [&](const std::unique_ptr<Transfer>& transfer) {
            if (!transfer->request->aborted()) return false;
            release(*transfer);
            return true;
        });

        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK)
            log::engine_error(std::string("HTTP client: ") + curl_multi_strerror(performed));
        collect_finished(active);

        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    for (auto& transfer : active) release(*transfer);
}

void CurlHttpClient::Core::start(std::vector<std::unique_ptr<Transfer>>& active,
                                 std::shared_ptr<HttpRequest> request) {
    if (request->aborted()) return;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        post(std::move(transfer->request), HttpResult::network_error("Could not start the transfer"));
        return;
    }
    CURLcode code = configure(*transfer);
    if (code == CURLE_OK) {
        const CURLMcode added = curl_multi_add_handle(multi, transfer->easy);
        if (added != CURLM_OK) {
            // The handle never joined the group, so it is cleaned up directly and not through
            // release().
            curl_easy_cleanup(transfer->easy);
            post(std::move(transfer->request), HttpResult::network_error(curl_multi_strerror(added)));
            return;
        }
        active.push_back(std::move(transfer));
        return;
    }
    std::string text = transfer->error[0] ? transfer->error.data() : curl_easy_strerror(code);
    curl_easy_cleanup(transfer->easy);
    post(std::move(transfer->request), HttpResult::network_error(std::move(text)));
}

CURLcode CurlHttpClient::Core::configure(Transfer& transfer) const {
    CURL* easy = transfer.easy;
    const HttpRequest& request = *transfer.request;
    CURLcode code = CURLE_OK;
    // Keeps the first failure; later options are still applied but cannot mask it.
    const auto check = [&code](CURLcode next) {
        if (code == CURLE_OK) code = next;
    };

    check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error.data()));
    check(curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str()));
    check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    check(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.max_redirects)));
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    // Sets the lowest version accepted, so TLS 1.3 can still be negotiated.
    check(curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
    if (!settings.ca_file.empty()) check(curl_easy_setopt(easy, CURLOPT_CAINFO, settings.ca_file.c_str()));
    // Signals cannot bound the resolver off the main thread; libcurl's threaded resolver does.
    check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(easy, CURLOPT_NOPROXY, no_proxy.c_str()));
    check(curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.user_agent.c_str()));
    check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard_body));
    // A timeout of 10 becomes 10000 ms; zero or less sets no limit on the whole transfer.
    if (request.timeout_seconds() > 0)
        check(
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout_seconds()) * 1000L));
    return code;
}

void CurlHttpClient::Core::collect_finished(std::vector<std::unique_ptr<Transfer>>& active) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(active.begin(), active.end(), [&](const auto& transfer) {
            return transfer->easy == message->easy_handle;
        });
        if (it == active.end()) continue;
        Transfer& transfer = **it;

        const CURLcode code = message->data.result;
        // Stays 0 when no response arrived.
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResult result;
        // A transport failure outranks the status: a transfer that times out after its 200 header
        // is a network error carrying 200. Otherwise 404 is an HTTP error and 204 a success.
        if (code != CURLE_OK) {
            std::string text = transfer.error[0] ? transfer.error.data() : curl_easy_strerror(code);
            result = HttpResult::network_error(std::move(text), static_cast<int>(status));
        } else if (status >= 400) {
            result = HttpResult::http_error(static_cast<int>(status));
        } else {
            result = HttpResult::success(static_cast<int>(status));
        }
        // Taken out first because the erase destroys the Transfer. The message is also invalid
        // once its handle is removed, which is why its result code was copied above.
        auto request = std::move(transfer.request);
        release(transfer);
        active.erase(it);
        post(std::move(request), std::move(result));
    }
}

void CurlHttpClient::Core::release(Transfer& transfer) {
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

void CurlHttpClient::Core::post(std::shared_ptr<HttpRequest> request, HttpResult result) {
    // The request travels inside the work item so its last reference, and whatever its
    // completion captured, goes on the game thread.
    dispatcher.post([request = std::move(request), result = std::move(result)]() mutable {
        request->finish(std::move(result));
    });
}

CurlHttpClient::CurlHttpClient(Dispatcher& dispatcher) : CurlHttpClient(dispatcher, Settings{}) {}

CurlHttpClient::CurlHttpClient(Dispatcher& dispatcher, Settings settings) {
    init_curl_once();
    core_ = std::make_shared<Core>(dispatcher, std::move(settings));
    core_->multi = curl_multi_init();
    if (!core_->multi) throw Error("libcurl could not create a transfer group");
    // Started last, so a throw above leaves no running thread. The lambda holds its own reference
    // to the core for as long as the worker runs.
    worker_ = std::thread([core = core_] { core->run(); });
}

CurlHttpClient::~CurlHttpClient() {
    // Runs before the lock is taken, because the abort hook locks the same mutex through wake().
    for (auto& weak : issued_) {
        if (auto request = weak.lock(); request && !request->done()) request->abort();
    }
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        curl_multi_wakeup(core_->multi);
    }
    // Joined without the lock, which the worker needs in order to see the stop flag.
    worker_.join();
    std::lock_guard lock(core_->mutex);
    core_->incoming.clear();
    curl_multi_cleanup(core_->multi);
    core_->multi = nullptr;
}

void CurlHttpClient::begin(const std::shared_ptr<HttpRequest>& request) {
    // Prunes settled requests, so the list does not grow with every request ever made.
    std::erase_if(issued_, [](const std::weak_ptr<HttpRequest>& weak) {
        const auto held = weak.lock();
        return !held || held->done() || held->aborted();
    });
    issued_.push_back(request);
    // The weak reference avoids a cycle, since the core's queue owns requests, and makes the hook
    // do nothing once the core is gone.
    request->set_abort_hook([core = std::weak_ptr<Core>(core_)] {
        if (auto held = core.lock()) held->wake();
    });
    {
        std::lock_guard lock(core_->mutex);
        core_->incoming.push_back(request);
    }
    // Called after the block above has released the mutex, since wake() locks it again and it is
    // not recursive.
    core_->wake();
}

}  // namespace engine
