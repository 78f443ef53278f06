/*
 * Runs each web request on a worker thread of its own and hands the outcome back to the main
 * thread. Start binds the operation to the running engine and spawns the thread, Run picks a local
 * file read or a libcurl transfer and turns failures into a response, and Complete stores it,
 * posts the callbacks and wakes waiters. One mutex guards the worker list, the bound engine and
 * the epoch; it is released before Deliver runs, since a callback may call Start again. The epoch
 * ties an operation to one launch, so an answer that arrives after a quit is not delivered.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StepHolds.h"
#include "engine/web/WebRequest.h"

namespace engine::detail {
namespace {

// A body larger than this is refused rather than held in memory.
constexpr std::size_t kMaxBodyBytes = 256u * 1024u * 1024u;

// A status of 0 means that no answer with a status was received; the body and headers stay empty.
WebResponse Failure(WebResult kind, std::string error, long status = 0) {
    WebResponse r;
    r.result = kind;
    r.statusCode = status;
    r.error = std::move(error);
    return r;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters: std::tolower is undefined for the negative values a plain char can
        // hold.
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

// The result is a view into the caller's text, so it is valid only as long as that text. Line ends
// are cut at the back only, which is where curl leaves them on a header line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Decodes %XX escapes; an incomplete escape stays as written. None for an
/// escaped NUL, which no file name holds.
std::optional<std::string> PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text. "%20" gives 2 * 16 + 0 = 32, a space; "%2" or
        // "%zz" falls through and is copied character by character.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                const char c = static_cast<char>(hi * 16 + lo);
                if (c == '\0') return std::nullopt;
                out.push_back(c);
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// ---- addresses ----------------------------------------------------------------

/// The scheme of an absolute address in lower case; empty for a relative one.
std::string SchemeOf(std::string_view url) {
    std::size_t i = 0;
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
                              url[i] == '-' || url[i] == '.'))
        ++i;
    if (i == 0 || i >= url.size() || url[i] != ':' ||
        !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    std::string scheme(url.substr(0, i));
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

bool IsWebScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

// ---- files ------------------------------------------------------------------

/// The local path an address names, or none when it is not a file address.
/// An address without a scheme is a path (a relative one from the working
/// folder), never a host. A file address with a remote host or a bad escape
/// yields an empty path.
std::optional<std::filesystem::path> LocalPath(const std::string& url) {
    if (!url.empty() && url.front() == '/') return std::filesystem::path(url);
    if (SchemeOf(url).empty()) return std::filesystem::path(url);
    constexpr std::string_view kScheme = "file://";
    // None tells Run to try the address as a web one; an empty path, returned further down, makes
    // ReadLocalFile report a connection error instead.
    if (!StartsWithNoCase(url, kScheme)) return std::nullopt;
    std::string_view rest = std::string_view(url).substr(kScheme.size());
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(std::strlen("localhost"));
    if (rest.empty() || rest.front() != '/') return std::filesystem::path();
    auto decoded = PercentDecode(rest);
    if (!decoded) return std::filesystem::path();
    return std::filesystem::path(*decoded);
}

// Answers in the terms of an http transfer, so callers can treat both alike: a missing file or a
// folder becomes a 404 protocol error, and a complete read becomes status 200 with a
// Content-Length header.
WebResponse ReadLocalFile(const std::filesystem::path& path, const std::string& url) {
    if (path.empty())
        return Failure(WebResult::ConnectionError, "Cannot resolve file address " + url);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return Failure(WebResult::ProtocolError, "HTTP/1.1 404 Not Found", 404);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure(WebResult::ConnectionError, "Cannot read file " + path.string());
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Failure(WebResult::ConnectionError, "Cannot read file " + path.string());
    // Checked before the buffer is sized, so an oversized file never causes the allocation.
    if (size > kMaxBodyBytes)
        return Failure(WebResult::DataProcessingError, "File too large: " + path.string());
    WebResponse r;
    r.body.resize(static_cast<std::size_t>(size));
    in.read(r.body.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives a short read, which is reported as an
    // error instead of returning a body padded with zeros. An empty file passes, as 0 bytes are
    // expected and read.
    if (in.gcount() != static_cast<std::streamsize>(size))
        return Failure(WebResult::DataProcessingError, "Cannot read file " + path.string());
    r.result = WebResult::Success;
    r.statusCode = 200;
    r.headers.push_back({"Content-Length", std::to_string(size)});
    return r;
}

// ---- redirects --------------------------------------------------------------

bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

bool RedirectLowersScheme(std::string_view fromUrl, std::string_view location) {
    const std::string to = SchemeOf(Trim(location));
    return SchemeOf(fromUrl) == "https" && !to.empty() && to != "https";
}

namespace {

// ---- http(s) ----------------------------------------------------------------

struct Transfer {
    // Points at the operation's flag and is not owned; the operation must outlive the transfer,
    // which the worker's shared pointer ensures.
    const std::atomic<bool>* abort = nullptr;
    std::string body;
    std::vector<WebHeader> headers;
    std::string statusLine;
    // Tells the size limit apart from other write errors, which curl reports with the same code.
    bool tooLarge = false;
    // Redirects are checked hop by hop, before curl follows one.
    bool followsRedirects = false;
    std::string hopUrl;      // the address that is answering now
    std::string nextHopUrl;  // where the answer being read sends the client
    long hopStatus = 0;
    std::string refusedRedirect;  // the location refused, when one was
};

// "HTTP/1.1 302 Found" has its first space at index 8, and parsing "302 Found" stops at the next
// space, giving 302. A line without a space or without digits there gives 0.
long StatusOf(std::string_view statusLine) {
    const auto space = statusLine.find(' ');
    if (space == std::string_view::npos) return 0;
    long status = 0;
    const auto digits = statusLine.substr(space + 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), status);
    return status;
}

/// Header side of a redirect: true when curl may go on reading this answer.
bool AcceptLocation(Transfer& t, std::string_view location) {
    if (!t.followsRedirects || !IsFollowedRedirect(t.hopStatus)) return true;
    // The comparison uses the hop that is answering, not the first address, so a chain from http
    // to https and back to http is refused at its second redirect.
    if (RedirectLowersScheme(t.hopUrl, location)) {
        t.refusedRedirect = std::string(location);
        return false;
    }
    // A relative location stays on the hop's scheme, which is all that is checked.
    if (!SchemeOf(location).empty()) t.nextHopUrl = std::string(location);
    return true;
}

// curl callbacks: nothing may throw through curl, so each catches all and
// answers curl's own failure value.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly the limit is still accepted. Returning 0 for a non-empty chunk makes curl
    // end the transfer with a write error, which KindOf maps to DataProcessingError.
    if (t.body.size() + n > kMaxBodyBytes) {
        t.tooLarge = true;
        return 0;
    }
    try {
        t.body.append(data, n);
        return n;
    } catch (...) {
        return 0;
    }
}

// Receives one header line at a time. A status line starts a new answer, a line with a colon is
// stored as a header, and others, such as the blank line closing the headers, are consumed without
// effect.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    try {
        const std::string_view line = Trim(std::string_view(data, n));
        if (StartsWithNoCase(line, "HTTP/")) {
            // A new answer (after a redirect or an interim 1xx): its headers replace the last.
            t.statusLine = std::string(line);
            t.headers.clear();
            // The pending address becomes current only when the next answer begins. An interim 1xx
            // answer finds nothing pending and leaves the hop as it was.
            if (!t.nextHopUrl.empty()) t.hopUrl = std::exchange(t.nextHopUrl, {});
            t.hopStatus = StatusOf(line);
        } else if (const auto colon = line.find(':');
                   colon != std::string_view::npos && colon > 0) {
            const auto name = Trim(line.substr(0, colon));
            const auto value = Trim(line.substr(colon + 1));
            // The length test makes the prefix match an exact one, so a longer name such as
            // "Location-Id" is not taken for a redirect.
            if (name.size() == 8 && StartsWithNoCase(name, "location") && !AcceptLocation(t, value))
                return 0;  // ends the transfer before curl follows the redirect
            t.headers.push_back({std::string(name), std::string(value)});
        }
        return n;
    } catch (...) {
        return 0;
    }
}

// A nonzero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, so an abort takes effect at
// curl's next progress call, not at once.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
    const auto& t = *static_cast<const Transfer*>(user);
    return t.abort->load() ? 1 : 0;
}

// Sorts curl's codes into trouble with handling the data, trouble with the server's answer, and
// the rest. Timeouts, failed connections and aborts reach the default and become connection
// errors.
WebResult KindOf(CURLcode code) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_OUT_OF_MEMORY:
        case CURLE_FILESIZE_EXCEEDED:
            return WebResult::DataProcessingError;
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return WebResult::ProtocolError;
        default:
            return WebResult::ConnectionError;
    }
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Adds one line while keeping the list owned throughout. On failure curl leaves the old list
// untouched, so the caller's pointer still frees it.
bool AppendHeader(HeaderList& list, const std::string& line) {
    curl_slist* next = curl_slist_append(list.get(), line.c_str());
    if (!next) return false;
    // For a non-empty list curl returns the same head, so resetting without releasing first would
    // free the list that is about to be stored.
    list.release();
    list.reset(next);
    return true;
}

// Performs one blocking transfer on the calling worker thread. The callbacks write into the local
// Transfer, and the answer is assembled from it once curl returns.
WebResponse RunHttp(const WebRequest& request, const std::atomic<bool>& abort) {
    EasyHandle easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) return Failure(WebResult::ConnectionError, "Cannot start a web transfer");
    CURL* h = easy.get();
    Transfer t;
    t.abort = &abort;
    t.followsRedirects = request.redirectLimit() > 0;
    t.hopUrl = request.url();
    char errorText[CURL_ERROR_SIZE] = {};

    HeaderList headers(nullptr, &curl_slist_free_all);
    bool headersOk = AppendHeader(headers, "Expect:");  // no 100-continue round trip
    for (const auto& hd : request.requestHeaders())
        headersOk = headersOk && AppendHeader(headers, hd.name + ": " + hd.value);
    if (!headersOk) return Failure(WebResult::ConnectionError, "Cannot start a web transfer");

    curl_easy_setopt(h, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.redirectLimit() > 0 ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(request.redirectLimit()));
    // Transfers run on several threads, and curl's signal-based timeouts would not suit that.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback stays local
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    // Curl calls the progress function only while progress reporting is on; without this line
    // Abort would not stop a running transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // Rounding up keeps tiny timeouts alive: 0.0004 seconds is 0.4 ms and becomes 1, whereas 0
    // would mean no limit to curl. Zero or a negative timeout sets none.
    if (request.timeout() > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::ceil(request.timeout() * 1000)));
    if (request.method() == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // Curl does not copy this data, so the request must stay alive until the transfer ends.
        // The explicit size lets the body contain NUL bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body().data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body().size()));
    }

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    const char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);

    WebResponse r;
    r.statusCode = status;
    r.headers = std::move(t.headers);
    if (effective) r.url = effective;
    // Must come before the check of the curl code: a refusal ends the transfer through a header
    // callback failure, which would otherwise be reported as a data processing error.
    if (!t.refusedRedirect.empty()) {
        const std::string from = SchemeOf(t.hopUrl), to = SchemeOf(t.refusedRedirect);
        r.result = WebResult::ProtocolError;
        r.error = "Redirect from " + from + " to " + to + " refused: " + t.refusedRedirect;
        LogWarning("Web request: refused the redirect from '" + t.hopUrl + "' to '" +
                   t.refusedRedirect + "': it lowers " + from + " to " + to + ".");
        return r;
    }
    if (code != CURLE_OK) {
        r.result = KindOf(code);
        if (code == CURLE_ABORTED_BY_CALLBACK)
            r.error = "Request aborted";
        else if (t.tooLarge)
            r.error = "Response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        else
            r.error = errorText[0] ? errorText : curl_easy_strerror(code);
        return r;
    }
    // Moved before the status check, so an error page's body remains readable on a 4xx or 5xx
    // answer. A transfer that curl itself failed returns no partial body.
    r.body = std::move(t.body);
    if (status >= 400) {
        r.result = WebResult::ProtocolError;
        r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        return r;
    }
    // Any status below 400 is a success, including a 302 that was not followed because the
    // redirect limit is 0.
    r.result = WebResult::Success;
    return r;
}

}  // namespace

// ---- client -----------------------------------------------------------------

struct WebClient::Worker {
    std::shared_ptr<WebOperation> op;
    std::thread thread;
    bool finished = false;
};

WebClient& WebClient::Instance() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    // Statics the workers touch are made first, so they are destroyed after this
    // client has joined its workers at exit.
    (void)StepHolds::Outstanding();
    Engine::Post([] {});
    // If this fails, local files can still be read; Run only turns away web addresses.
    curlReady_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

WebClient::~WebClient() {
    {
        std::lock_guard lock(mutex_);
        // With this set, Complete still records outcomes and releases waiters but posts nothing
        // more.
        closing_ = true;
        for (auto& w : workers_) w.op->Abort();
    }
    // Workers take the lock to finish, so join without it.
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
    // Comes after the joins, because a worker may be inside curl until its thread has ended.
    if (curlReady_) curl_global_cleanup();
}

std::shared_ptr<WebOperation> WebClient::Start(const WebRequest& request, WebCompletion callback) {
    auto op =
        std::make_shared<WebOperation>(WebOperation::PassKey(), request.url(), std::move(callback));
    BindToRunningEngine(*op);
    // The hold is taken before the thread exists, so even a transfer that ends at once finds the
    // id to release in Complete.
    if (request.holdsEngineTime())
        op->holdId_ = StepHolds::Add(request.method() + " " + request.url());

    std::string failure;
    {
        std::lock_guard lock(mutex_);
        ReapFinishedLocked();
        auto& worker = workers_.emplace_back();
        worker.op = op;
        try {
            // The thread copies the request, so the caller may drop its own. It keeps a reference
            // to its list entry, which stays valid because std::list does not move elements. The
            // lock held here also keeps it from marking itself finished before the thread member
            // is assigned.
            worker.thread = std::thread([this, op, request, &worker] {
                Run(op, request);
                std::lock_guard done(mutex_);
                worker.finished = true;
            });
        } catch (const std::system_error& e) {
            // No thread will ever mark this entry finished, so it has to be removed here.
            workers_.pop_back();
            failure = std::string("Cannot start a web transfer: ") + e.what();
        }
    }
    // Done after the lock is released, because Complete takes the same mutex. The callback still
    // arrives through the post queue, not from inside Start.
    if (!failure.empty()) Complete(op, Failure(WebResult::ConnectionError, std::move(failure)));
    return op;
}

// Worker thread body. Exceptions become failed responses, since one leaving the thread would end
// the process and skip Complete, which ends the hold and wakes waiters.
void WebClient::Run(const std::shared_ptr<WebOperation>& op, const WebRequest& request) {
    WebResponse response;
    try {
        if (op->AbortRequested())
            response = Failure(WebResult::ConnectionError, "Request aborted");
        else if (auto path = LocalPath(request.url()))
            response = ReadLocalFile(*path, request.url());
        else if (const auto scheme = SchemeOf(request.url()); !IsWebScheme(scheme))
            response = Failure(WebResult::ConnectionError, "Unsupported address scheme '" + scheme +
                                                               "' in " + request.url() +
                                                               " (http, https and file only)");
        else if (!curlReady_)
            response = Failure(WebResult::ConnectionError, "The web client is not available");
        else
            response = RunHttp(request, op->abort_);
    } catch (const std::exception& e) {
        response = Failure(WebResult::DataProcessingError, e.what());
    } catch (...) {
        response = Failure(WebResult::DataProcessingError, "Unknown error while receiving");
    }
    // File reads and early failures set no address of their own; an http transfer normally reports
    // the one reached after redirects.
    if (response.url.empty()) response.url = request.url();
    Complete(op, std::move(response));
}

// Order matters here: record the outcome, queue its delivery, wake waiters, then end the hold.
// Waking earlier would let Wait return before the callback is queued.
void WebClient::Complete(const std::shared_ptr<WebOperation>& op, WebResponse response) {
    try {
        // Passes a copy, as the same response is moved into the task further down.
        op->Finish(response);
        std::lock_guard lock(mutex_);
        // Nothing reaches the main thread at exit, nor a launch other than the sender's.
        const bool stale = op->epoch_ != 0 && !IsCurrentLocked(op->epoch_);
        if (!closing_ && !stale) {
            if (op->epoch_ != 0) {
                Engine::Post([this, op] {
                    {
                        std::lock_guard current(mutex_);
                        // Checked again on the main thread, because the engine may have quit
                        // between posting and running. The inner scope frees the mutex before
                        // Deliver.
                        if (!IsCurrentLocked(op->epoch_)) return;
                    }
                    op->Deliver();
                });
            }
            // Continuations are posted before the hold ends, so the held step runs them.
            op->task_.TrySetResult(std::move(response));
        }
    } catch (...) {
        // Out of memory while posting: the outcome is recorded; only the callbacks are lost.
    }
    op->ReleaseWaiters();
    if (op->holdId_ != 0) StepHolds::Release(op->holdId_);
}

void WebClient::BindToRunningEngine(WebOperation& op) {
    if (!Engine::IsRunning()) return;  // epoch 0: nobody to deliver to
    const Engine* engine = &Engine::Get();
    bool subscribe = false;
    {
        std::lock_guard lock(mutex_);
        // A different engine means a new launch. The first one moves the epoch from 0 to 1, its
        // quit to 2 and the next launch to 3, so operations of separate launches never share a
        // number.
        if (boundEngine_ != engine) {
            boundEngine_ = engine;
            ++epoch_;
            subscribe = true;
        }
        op.epoch_ = epoch_;
    }
    if (subscribe) Application::quitting() += [this] { OnEngineQuitting(); };
}

// Running transfers are not aborted; they finish later, find their epoch outdated and post
// nothing. Clearing the engine pointer lets a new engine be recognised even at the same address.
void WebClient::OnEngineQuitting() {
    std::vector<std::uint64_t> holds;
    {
        std::lock_guard lock(mutex_);
        boundEngine_ = nullptr;
        ++epoch_;
        for (const auto& w : workers_)
            if (!w.finished && w.op->holdId_ != 0) holds.push_back(w.op->holdId_);
    }
    // The next launch must not wait for answers nobody will receive.
    for (auto id : holds) StepHolds::Release(id);
}

// The caller must hold the mutex. Epoch 0 marks an operation started without an engine and is
// never current.
bool WebClient::IsCurrentLocked(std::uint64_t epoch) const {
    return boundEngine_ != nullptr && epoch != 0 && epoch == epoch_;
}

// The caller must hold the mutex. Joining under it cannot deadlock: a finished worker has already
// given up its last lock, so the wait is short.
void WebClient::ReapFinishedLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (!it->finished) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        it = workers_.erase(it);
    }
}

}  // namespace engine::detail
