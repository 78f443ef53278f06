/*
 * Builds a web request through chained setters and hands it to the one WebClient instance. Get and
 * Post create the request, and each setter checks or clamps its argument before storing it. Send
 * and SendAsync share one path and leave the request unchanged. Response header lookup lives here
 * too.
 */
#include "engine/web/WebRequest.h"

#include <cctype>

#include "engine/core/Exceptions.h"
#include "engine/web/WebClient.h"

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned char casts matter because tolower is undefined for negative char values, such
    // as bytes above 127 where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::string> WebResponse::Header(std::string_view name) const {
    // Walks backwards so that the last of several same-named headers wins.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (EqualsNoCase(it->name, name)) return it->value;
    return std::nullopt;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest("GET", std::move(url));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r("POST", std::move(url));
    r.body_ = std::move(body);
    // An empty content type adds no header at all.
    if (!contentType.empty()) r.SetRequestHeader("Content-Type", std::move(contentType));
    return r;
}

WebRequest& WebRequest::SetRequestHeader(std::string name, std::string value) {
    // A line break would let a value smuggle further headers into the request.
    if (name.empty() || HasLineBreak(name) || name.find(':') != std::string::npos)
        throw ArgumentException("Invalid request header name '" + name + "'.");
    if (HasLineBreak(value))
        throw ArgumentException("Invalid value for request header '" + name + "'.");
    // Appends without replacing, so setting a name twice keeps both entries. Both checks come
    // first, so a throw leaves the list untouched.
    headers_.push_back({std::move(name), std::move(value)});
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    // Negative values and NaN also become 0, meaning no limit.
    timeout_ = seconds > 0 ? seconds : 0;
    return *this;
}

WebRequest& WebRequest::SetRedirectLimit(int redirects) {
    redirectLimit_ = redirects > 0 ? redirects : 0;
    return *this;
}

WebRequest& WebRequest::SetHoldsEngineTime(bool holds) {
    holdsEngineTime_ = holds;
    return *this;
}

std::shared_ptr<WebOperation> WebRequest::Send(WebCompletion onCompleted) const {
    return detail::WebClient::Instance().Start(*this, std::move(onCompleted));
}

Task<WebResponse> WebRequest::SendAsync() const {
    return Send()->AsTask();
}

}  // namespace engine
