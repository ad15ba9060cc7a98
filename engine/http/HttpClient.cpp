/*
 * Runs HTTP requests on a worker thread with one libcurl multi handle and hands the results back
 * through a post function, by default to the main thread. Send queues a request under the mutex
 * and wakes the worker; Run turns it into a Transfer, drives it, and posts a call to Complete,
 * which stores the result and calls the callback. The worker reads a request's address, headers,
 * body and timeouts without a lock, so they must stay unchanged once it is sent.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "engine/log/Log.h"
#include "engine/time/MainThread.h"

namespace engine {

// The return after the switch covers a value outside the enum.
const char* ToString(HttpState state) {
    switch (state) {
        case HttpState::Initial: return "Initial";
        case HttpState::Processing: return "Processing";
        case HttpState::Finished: return "Finished";
        case HttpState::Error: return "Error";
        case HttpState::Aborted: return "Aborted";
        case HttpState::ConnectionTimedOut: return "ConnectionTimedOut";
        case HttpState::TimedOut: return "TimedOut";
    }
    return "Error";
}

// Requests must be owned by a shared_ptr from the start, since Send calls shared_from_this.
std::shared_ptr<HttpRequest> HttpRequest::Create(std::string method, std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(method), std::move(url)));
}

void HttpRequest::Send(HttpClient* client) {
    if (state_ != HttpState::Initial) {
        // The query may hold a secret: name the address without it.
        Log::Warn("HttpRequest::Send: request to " + url_.substr(0, url_.find('?')) + " was already sent");
        return;
    }
    client_ = client ? client : &HttpClient::Shared();
    state_ = HttpState::Processing;
    client_->Send(shared_from_this());
}

// Just raises a flag: the state stays Processing until the worker has seen it and the posted
// Complete runs. A transfer that ends in the same pass is still reported with its own result.
void HttpRequest::Abort() {
    if (state_ != HttpState::Processing) return;
    abort_ = true;
    if (client_) client_->Wake();
}

void HttpRequest::Complete(HttpState state, int status, std::string statusMessage, std::string text,
                           std::string error) {
    // The first result stands; a later one is ignored.
    if (IsDone()) return;
    state_ = state;
    status_ = status;
    statusMessage_ = std::move(statusMessage);
    text_ = std::move(text);
    error_ = std::move(error);
    if (onFinished_) {
        // Moved out first, so the callback runs once and whatever it captured, perhaps this
        // request, is released afterwards.
        auto cb = std::move(onFinished_);
        cb(*this);
    }
}

namespace {

// Hands the request body out in pieces. With no seek callback beside it libcurl cannot rewind the body,
// so it never sends a request a second time on its own: when a kept-alive connection dies after the
// request went out, libcurl would otherwise repeat it on a fresh one (a server that had already handled it
// would apply it twice); now that ends as an Error the caller sees. A connection that died before any of
// the body went out is still retried, which is safe.
struct BodyReader {
    const std::string* body = nullptr;
    size_t sent = 0;
};

// A body of 10 bytes with room for 4 goes out as 4, 4 and 2; a further call returns 0, which means
// the end.
size_t ReadBody(char* out, size_t size, size_t count, void* user) {
    auto* r = static_cast<BodyReader*>(user);
    const size_t n = std::min(size * count, r->body->size() - r->sent);
    std::memcpy(out, r->body->data() + r->sent, n);
    r->sent += n;
    return n;
}

}  // namespace

// One request in progress. libcurl holds raw pointers to the buffers in here, so a Transfer must
// keep its address and outlive its easy handle; the shared request keeps the body alive as well.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    std::string statusLine;
    BodyReader body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Any other count would make libcurl fail the transfer.
    return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    // In "HTTP/1.1 500 Internal Server Error" the spaces are at 8 and 12, so the phrase starts at
    // 13. An HTTP/2 status line has no phrase and leaves the text empty.
    if (line.rfind("HTTP/", 0) == 0) {
        auto sp1 = line.find(' ');
        auto sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        std::string msg = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
        while (!msg.empty() && (msg.back() == '\r' || msg.back() == '\n')) msg.pop_back();
        *static_cast<std::string*>(user) = msg;
    }
    return size * count;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(Poster post) : post_(std::move(post)) {
    if (!post_) post_ = [](std::function<void()> fn) { MainThread::Post(std::move(fn)); };
    GlobalInit();
    multi_ = curl_multi_init();
    // Started last, as Run uses multi_ and post_ from the worker thread.
    worker_ = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // Ends the worker's poll early so that it sees stop_. The multi handle may be cleaned up only
    // after the join, since the worker uses it until then.
    Wake();
    if (worker_.joinable()) worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

// May be called from any thread. A wakeup that comes before the poll makes the next poll return at
// once, so it is not lost.
void HttpClient::Wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void HttpClient::Send(std::shared_ptr<HttpRequest> request) {
    if (!request) return;
    // Covers a request handed straight to the client; HttpRequest::Send has already set both.
    if (request->state_ == HttpState::Initial) {
        request->state_ = HttpState::Processing;
        request->client_ = this;
    }
    // Counted before queueing, so the worker cannot subtract it first. The count drops when the
    // result is posted, which may be before the callback has run.
    ++pending_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(request));
    }
    Wake();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, HttpRequest::Callback done,
                                             double timeoutSeconds, HttpClient* client) {
    auto req = HttpRequest::Create("GET", url);
    req->SetTimeout(timeoutSeconds);
    // Set before sending, as the result can arrive at any time after that.
    req->OnFinished(std::move(done));
    req->Send(client);
    return req;
}

std::string HttpClient::EscapeQueryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, so bytes above 127 give valid indexes into hex. A space, 0x20, becomes "%20" and
    // "&", 0x26, becomes "%26".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

void HttpClient::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    auto deliver = [this](std::shared_ptr<HttpRequest> req, HttpState state, int status, std::string msg,
                          std::string text, std::string error) {
        --pending_;
        post_([req = std::move(req), state, status, msg = std::move(msg), text = std::move(text),
               error = std::move(error)]() mutable {
            req->Complete(state, status, std::move(msg), std::move(text), std::move(error));
        });
    };
    // Takes a transfer off the multi handle and delivers its result. The status is read before the
    // handle is cleaned up, and the header list is freed after it, as libcurl does not copy the
    // list. Status, phrase and body are passed on for Finished alone.
    auto finish = [&](CURL* easy, HttpState state, std::string error) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        auto t = std::move(it->second);
        active.erase(it);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        deliver(std::move(t->request), state, state == HttpState::Finished ? int(status) : 0,
                state == HttpState::Finished ? std::move(t->statusLine) : std::string(),
                state == HttpState::Finished ? std::move(t->received) : std::string(), std::move(error));
    };

    for (;;) {
        std::deque<std::shared_ptr<HttpRequest>> fresh;
        bool stop;
        {
            // Held just for the swap, so callers of Send do not wait for network work.
            std::lock_guard<std::mutex> lock(mutex_);
            fresh.swap(incoming_);
            stop = stop_;
        }
        if (stop) {
            // Requests not yet started get a result too, so each one taken from the queue is
            // delivered.
            for (auto& req : fresh) deliver(std::move(req), HttpState::Aborted, 0, "", "", "client stopped");
            // Collected first, because finish erases from active and would break a loop over it.
            std::vector<CURL*> all;
            for (auto& [easy, t] : active) all.push_back(easy);
            for (CURL* easy : all) finish(easy, HttpState::Aborted, "client stopped");
            return;
        }
        for (auto& req : fresh) {
            auto t = std::make_unique<Transfer>();
            t->request = req;
            CURL* easy = curl_easy_init();
            t->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, req->url_.c_str());
            // Keeps libcurl from using signals for timeouts, which is unsafe with several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->received);
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, ReadHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t->statusLine);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            if (req->method_ == "GET") {
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            } else {
                if (req->method_ == "POST") curl_easy_setopt(easy, CURLOPT_POST, 1L);
                else curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, req->method_.c_str());
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadBody);
                t->body.body = &req->body_;
                curl_easy_setopt(easy, CURLOPT_READDATA, &t->body);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(req->body_.size()));
            }
            bool hasExpect = false;
            for (const auto& [name, value] : req->headers_) {
                std::string h = name + ": " + value;
                // The list copies the text, so h may go out of scope.
                t->headers = curl_slist_append(t->headers, h.c_str());
                if (name == "Expect") hasExpect = true;
            }
            // No "100-continue" round trip before larger bodies.
            if (!hasExpect) t->headers = curl_slist_append(t->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            // 2.5 seconds become 2500 ms; zero or less leaves libcurl's default.
            if (req->timeout_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(req->timeout_ * 1000));
            if (req->connectTimeout_ > 0)
                curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(req->connectTimeout_ * 1000));
            curl_multi_add_handle(multi, easy);
            active.emplace(easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now, because msg is no longer valid once finish removes the handle.
            const CURLcode code = msg->data.result;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            // Means a response arrived, whatever its status: a 404 also ends as Finished, with
            // status 404.
            if (code == CURLE_OK) {
                finish(easy, HttpState::Finished, "");
                continue;
            }
            // A copy, as finish destroys the buffer. The general text stands in when libcurl left
            // no details.
            std::string error = it->second->errorBuffer[0] ? it->second->errorBuffer : curl_easy_strerror(code);
            if (code == CURLE_OPERATION_TIMEDOUT) {
                // Nothing sent yet means the connection never came up (a reused one counts as up).
                long sent = 0;
                curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &sent);
                finish(easy, sent > 0 ? HttpState::TimedOut : HttpState::ConnectionTimedOut, error);
            } else {
                finish(easy, HttpState::Error, error);
            }
        }
        std::vector<CURL*> aborted;
        for (auto& [easy, t] : active)
            if (t->request->abort_) aborted.push_back(easy);
        for (CURL* easy : aborted) finish(easy, HttpState::Aborted, "aborted");

        // Waits for network activity or a wakeup, at most 50 ms with transfers running and 1000 ms
        // without.
        curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
    }
}

}  // namespace engine
