#pragma once
// HTTP requests on libcurl, performed on one background thread; each outcome is handed to the main thread
// (engine::MainThread) so callers only ever see a request change state inside a frame.
//
//   auto req = engine::HttpRequest::Create("POST", url);
//   req->SetBody(text); req->AddHeader("Content-Type", "application/json");
//   req->Send();                        // returns at once
//   ... later frames: if (req->IsDone()) use(req->State(), req->StatusCode(), req->Text());
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

enum class HttpState { Initial, Processing, Finished, Error, Aborted, ConnectionTimedOut, TimedOut };
// "Initial", "Processing", "Finished", "Error", "Aborted", "ConnectionTimedOut", "TimedOut".
const char* ToString(HttpState state);

class HttpClient;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    using Callback = std::function<void(HttpRequest&)>;

    static std::shared_ptr<HttpRequest> Create(std::string method, std::string url);

    void SetBody(std::string body) { body_ = std::move(body); }
    void AddHeader(std::string name, std::string value) { headers_.emplace_back(std::move(name), std::move(value)); }
    // Whole-transfer and connection limits in seconds (0: no limit).
    void SetTimeout(double seconds) { timeout_ = seconds; }
    void SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }
    // Runs on the main thread once the outcome is known.
    void OnFinished(Callback cb) { onFinished_ = std::move(cb); }

    // Hands the request to `client` (the shared client when null). A request is sent once.
    void Send(HttpClient* client = nullptr);
    // Stops a request in flight; its outcome becomes Aborted.
    void Abort();

    const std::string& Method() const { return method_; }
    const std::string& Url() const { return url_; }
    const std::string& Body() const { return body_; }
    const std::vector<std::pair<std::string, std::string>>& Headers() const { return headers_; }

    HttpState State() const { return state_; }
    bool IsDone() const { return state_ != HttpState::Initial && state_ != HttpState::Processing; }
    // Finished with a status in 200..299 or 304.
    bool IsSuccessStatus() const {
        return state_ == HttpState::Finished && ((status_ >= 200 && status_ < 300) || status_ == 304);
    }
    int StatusCode() const { return status_; }
    const std::string& StatusMessage() const { return statusMessage_; }
    // The reply body (bytes, as received).
    const std::string& Text() const { return text_; }
    // What went wrong in transport ("" when Finished).
    const std::string& ErrorText() const { return error_; }

private:
    friend class HttpClient;
    HttpRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}
    void Complete(HttpState state, int status, std::string statusMessage, std::string text, std::string error);

    std::string method_, url_, body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    double timeout_ = 0, connectTimeout_ = 0;
    Callback onFinished_;
    HttpState state_ = HttpState::Initial;
    int status_ = 0;
    std::string statusMessage_, text_, error_;
    std::atomic<bool> abort_{false};
    HttpClient* client_ = nullptr;
};

class HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;

    // Outcomes are delivered through `post` (engine::MainThread::Post when empty).
    explicit HttpClient(Poster post = nullptr);
    // Stops the worker; transfers still running end as Aborted (delivered through the poster).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process's client, started on first use.
    static HttpClient& Shared();

    void Send(std::shared_ptr<HttpRequest> request);
    // Requests handed over and not yet delivered.
    size_t Pending() const { return pending_.load(); }

    // A plain GET of a file or manifest; `done` runs on the main thread with the finished request.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, HttpRequest::Callback done,
                                            double timeoutSeconds = 60, HttpClient* client = nullptr);

    // Percent-escapes text for a URL query value (unreserved characters kept).
    static std::string EscapeQueryValue(const std::string& text);

private:
    friend class HttpRequest;
    struct Transfer;
    void Run();
    void Wake();

    Poster post_;
    std::mutex mutex_;
    std::deque<std::shared_ptr<HttpRequest>> incoming_;
    bool stop_ = false;
    std::atomic<size_t> pending_{0};
    void* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace engine
