#pragma once
// One request's whole reply, waited for in a test.

#include "async_waits.h"
#include "io/net/http_client.h"

namespace TestSupport {

// A whole reply of one request, for tests that only need its answer.
inline HttpReply Get(HttpClient &http, const QString &url)
{
    std::optional<HttpReply> got;
    http.GetAsync(url, nullptr, [&got](const HttpReply &r) { got = r; });
    WaitUntil([&] { return got.has_value(); }, http.TimeoutMs() + 5000);
    return got.value_or(HttpReply{});
}

inline FetchResult Fetch(HttpClient &http, const QString &url)
{
    std::optional<FetchResult> got;
    http.Fetch(url, nullptr, [&got](const FetchResult &r) { got = r; });
    WaitUntil([&] { return got.has_value(); }, http.TimeoutMs() + 5000);
    return got.value_or(FetchResult{});
}

}  // namespace TestSupport
