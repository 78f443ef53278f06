// The web client against packaged files and a tiny HTTP server on the
// loopback address: outcomes, main-thread completions, bounded waits, and
// the virtual clock standing still while a held transfer is outstanding.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/StepHolds.h"
#include "engine/core/Time.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "support/EngineTest.h"
#include "support/TinyServer.h"

namespace {

using engine::WebRequest;
using engine::WebResult;

using testing_support::HttpRequest;
using testing_support::Reply;
using testing_support::TinyServer;

// Exercises web requests from sending to delivery, with this function giving the local server's
// answers by path. A request is built, sent and then either waited on, which finishes the transfer
// without running callbacks, or carried through Step, which delivers completions on the main
// thread. Paths that hold back their answer let the tests decide whether a transfer ends before,
// during or after a frame. The tests share no server state, since each fixture owns its server and
// a few start a second one with their own routes.
std::string Route(const HttpRequest& r, TinyServer& server) {
    if (r.path == "/hello") return Reply(200, "OK", "hello", "X-Echo: yes\r\n");
    if (r.path == "/redirect") return Reply(302, "Found", "", "Location: /hello\r\n");
    if (r.path == "/echo") return Reply(200, "OK", r.method + "|" + r.contentType + "|" + r.body);
    if (r.path == "/gated") {
        // Parks this answer until the test opens the gate, so the transfer stays in flight for as
        // long as the test needs.
        server.WaitForGate(10);
        return Reply(200, "OK", "late");
    }
    if (r.path == "/slow") {
        // Answers only once a frame step is blocked waiting for this very answer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The deadline keeps the server from spinning for good if no step ever waits; the answer
        // then goes out late and the test can fail normally.
        while (!engine::StepHolds::StepWaiting() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return Reply(200, "OK", "slow answer");
    }
    return Reply(404, "Not Found", "no such page");
}

class WebRequestTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Launch();
    }
    // Binary mode keeps line endings and other bytes exactly as given. The stream is a temporary,
    // closed at the end of its statement, so the file is complete on return. Folders in the name
    // must already exist.
    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
        const auto path = DataDir() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A new server for each test, so its gate starts closed and its count of served requests
    // starts at zero.
    TinyServer server{Route};
    // Taken while the fixture is built, on the thread that runs the test body, for comparison
    // inside callbacks.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(WebRequestTest, PackagedFilesReadAs200AndMissingOnesAs404) {
    // The explicit length of 22 keeps the zero byte and the 0xff after it; without it the string
    // would end at the zero. This shows that file bodies are passed on as raw bytes.
    const std::string bytes = std::string("hello=Hello\r\nbye=Bye\0\xff", 22);
    const auto plain = WriteFile("en.txt", bytes);
    WriteFile("with space.txt", "spaced");
    struct Case {
        std::string url;
        WebResult result;
        long status;
        std::string body;
    };
    // The forms of one path must agree: with the file scheme, bare, and with localhost as host.
    // Percent escapes are decoded in file addresses, and a folder counts as missing.
    const Case cases[] = {
        {"file://" + plain.string(), WebResult::Success, 200, bytes},
        {plain.string(), WebResult::Success, 200, bytes},
        {"file://localhost" + plain.string(), WebResult::Success, 200, bytes},
        {"file://" + (DataDir() / "with%20space.txt").string(), WebResult::Success, 200, "spaced"},
        {"file://" + (DataDir() / "missing.txt").string(), WebResult::ProtocolError, 404, ""},
        {(DataDir() / "missing.txt").string(), WebResult::ProtocolError, 404, ""},
        {"file://" + DataDir().string(), WebResult::ProtocolError, 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto op = WebRequest::Get(c.url).Send();
        ASSERT_TRUE(op->Wait(5));
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(op->result(), c.result);
        EXPECT_EQ(op->responseCode(), c.status);
        EXPECT_EQ(op->text(), c.body);
        // The error text is empty exactly when the request succeeded, so a 404 must carry one.
        EXPECT_EQ(op->error().empty(), c.result == WebResult::Success);
    }
}

TEST_F(WebRequestTest, AnAddressWithoutASchemeIsALocalPathAndOtherSchemesAreRefused) {
    // Relative paths start from the working folder: this test's data folder.
    struct WorkingFolder {
        // Initialised before the constructor body changes the folder, so it holds the old one.
        std::filesystem::path previous = std::filesystem::current_path();
        explicit WorkingFolder(const std::filesystem::path& to) {
            std::filesystem::current_path(to);
        }
        // Runs also when an ASSERT leaves the test early; otherwise later tests would start in the
        // wrong folder.
        ~WorkingFolder() { std::filesystem::current_path(previous); }
    } here(DataDir());
    // Cuts the fixed prefix off the server's base address and leaves the port number.
    const std::string port = server.Url("").substr(std::string("http://127.0.0.1:").size());
    const std::string hostLike = "127.0.0.1:" + port;
    std::filesystem::create_directories(DataDir() / hostLike);
    // A folder is named like the running server's host and port, and its file differs from the
    // server's "hello". The body therefore tells whether the disk or the network answered.
    WriteFile(hostLike + "/hello", "local hello");
    WriteFile("en.txt", "hello=Hello");
    struct Case {
        std::string url;
        WebResult result;
        long status;
        std::string body;
        std::string error;
    };
    const Case cases[] = {
        {"en.txt", WebResult::Success, 200, "hello=Hello", ""},
        {"./en.txt", WebResult::Success, 200, "hello=Hello", ""},
        {hostLike + "/hello", WebResult::Success, 200, "local hello", ""},
        {hostLike + "/missing", WebResult::ProtocolError, 404, "", "HTTP/1.1 404 Not Found"},
        {"ftp://127.0.0.1:" + port + "/hello", WebResult::ConnectionError, 0, "",
         "Unsupported address scheme 'ftp' in ftp://127.0.0.1:" + port +
             "/hello (http, https and file only)"},
        {"localhost:" + port + "/hello", WebResult::ConnectionError, 0, "",
         "Unsupported address scheme 'localhost' in localhost:" + port +
             "/hello (http, https and file only)"},
        {"gopher://example.invalid/", WebResult::ConnectionError, 0, "",
         "Unsupported address scheme 'gopher' in gopher://example.invalid/ (http, https and file "
         "only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto op = WebRequest::Get(c.url).Send();
        ASSERT_TRUE(op->Wait(5));
        EXPECT_EQ(op->result(), c.result);
        EXPECT_EQ(op->responseCode(), c.status);
        EXPECT_EQ(op->text(), c.body);
        EXPECT_EQ(op->error(), c.error);
    }
    EXPECT_EQ(server.Served(), 0) << "no path reached the network";
}

TEST_F(WebRequestTest, HttpGetOutcomesAndCompletionOnTheMainThreadDuringAStep) {
    struct Case {
        std::string path;
        WebResult result;
        long status;
        std::string body;
        std::string error;
    };
    // A followed redirect reports the final answer, so 302 never shows as the status.
    const Case cases[] = {
        {"/hello", WebResult::Success, 200, "hello", ""},
        {"/redirect", WebResult::Success, 200, "hello", ""},
        {"/nowhere", WebResult::ProtocolError, 404, "no such page", "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int calls = 0;
        bool onMain = false;
        int eventCalls = 0;
        auto op = WebRequest::Get(server.Url(c.path)).Send([&](const engine::WebOperation& o) {
            ++calls;
            onMain = std::this_thread::get_id() == mainThread;
            EXPECT_TRUE(o.isDone());
        });
        // Adding this after Send is not too late even if the transfer has already finished,
        // because completions wait for a step.
        op->completed() += [&](const engine::WebOperation&) { ++eventCalls; };
        ASSERT_TRUE(op->Wait(5));
        EXPECT_EQ(calls, 0);  // only a frame delivers it
        Step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(eventCalls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(op->result(), c.result);
        EXPECT_EQ(op->responseCode(), c.status);
        EXPECT_EQ(op->text(), c.body);
        EXPECT_EQ(op->error(), c.error);
        // A further frame must not deliver the same completion again.
        Step();
        EXPECT_EQ(calls, 1);
    }
    auto hello = WebRequest::Get(server.Url("/hello")).Send();
    ASSERT_TRUE(hello->Wait(5));
    EXPECT_EQ(hello->GetResponseHeader("x-echo"), "yes");  // names compare without case
    EXPECT_EQ(hello->GetResponseHeader("X-Missing"), std::nullopt);
}

TEST_F(WebRequestTest, PostSendsBodyAndContentTypeAndRefusesHeaderInjection) {
    auto op = WebRequest::Post(server.Url("/echo"), "{\"a\":1}", "application/json")
                  .SetRequestHeader("X-Token", "t")
                  .Send();
    ASSERT_TRUE(op->Wait(5));
    EXPECT_EQ(op->result(), WebResult::Success);
    // The echo route joins method, content type and body with bars, so one comparison covers all
    // three.
    EXPECT_EQ(op->text(), "POST|application/json|{\"a\":1}");

    auto request = WebRequest::Get(server.Url("/echo"));
    // A line break in a value or a name would end the header line and start another one, so both
    // are refused with an exception.
    EXPECT_THROW(request.SetRequestHeader("X-A", "v\r\nX-B: injected"), engine::ArgumentException);
    EXPECT_THROW(request.SetRequestHeader("X-A\nX-B", "v"), engine::ArgumentException);
    // The refused calls left nothing behind in the request.
    EXPECT_TRUE(request.requestHeaders().empty());
}

TEST_F(WebRequestTest, ConnectionRefusedIsAConnectionError) {
    // A bound socket that does not listen refuses connections, and keeps the port ours.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then reads back
    // which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    // Starts at a value no finished transfer has, so a callback that never ran would fail the last
    // check.
    engine::WebResult delivered = WebResult::InProgress;
    auto op =
        WebRequest::Get(url).Send([&](const engine::WebOperation& o) { delivered = o.result(); });
    ASSERT_TRUE(op->Wait(5));
    // Closed only after the wait, because closing earlier would free the port for another process
    // while the request is still connecting.
    close(fd);
    EXPECT_EQ(op->result(), WebResult::ConnectionError);
    EXPECT_EQ(op->responseCode(), 0);
    EXPECT_FALSE(op->error().empty());
    Step();
    EXPECT_EQ(delivered, WebResult::ConnectionError);
}

TEST_F(WebRequestTest, StepHoldsVirtualTimeUntilASlowAnswerIsPosted) {
    // Frame and time both start at -1, which no delivery can produce.
    int deliveredAtFrame = -1;
    double deliveredAtTime = -1;
    auto op = WebRequest::Get(server.Url("/slow")).Send([&](const engine::WebOperation&) {
        deliveredAtFrame = engine::Time::frameCount();
        deliveredAtTime = engine::Time::timeAsDouble();
    });
    // The two sides depend on each other: the step blocks on the held transfer, the server sees it
    // blocking and answers, and the answer releases the step.
    Step();
    // The step waited for the answer, then delivered it in the same frame, one frame of time in.
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->text(), "slow answer");
    EXPECT_EQ(deliveredAtFrame, 1);
    // Real waiting adds nothing to virtual time, which moves on by a single frame of 1/60 s.
    EXPECT_NEAR(deliveredAtTime, 1.0 / 60.0, 1e-9);
    EXPECT_EQ(engine::StepHolds::Outstanding(), 0u);
    EXPECT_FALSE(logs.Contains("held"));
}

TEST_F(WebRequestTest, BackgroundTransfersDoNotHoldTimeAndHeldOnesStallOnlyUpToTheCap) {
    int backgroundCalls = 0;
    auto background = WebRequest::Get(server.Url("/gated"))
                          .SetHoldsEngineTime(false)
                          .Send([&](const engine::WebOperation&) { ++backgroundCalls; });
    // The gate is still closed here, so three frames passing without a stall in the log shows that
    // nothing waited.
    Step(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    EXPECT_FALSE(background->isDone());
    EXPECT_FALSE(logs.Contains("held"));
    server.OpenGate();
    ASSERT_TRUE(background->Wait(5));
    Step();
    EXPECT_EQ(backgroundCalls, 1);

    // A held transfer that never answers stalls one step up to the cap, logged, then stops holding.
    TinyServer silent([](const HttpRequest&, TinyServer& s) {
        s.WaitForGate(10);
        return Reply(200, "OK", "finally");
    });
    // Keeps the deliberate stall short; the log line below repeats this figure.
    engine::StepHolds::SetStallCap(0.05);
    auto held = WebRequest::Get(silent.Url("/")).Send();
    Step();
    EXPECT_EQ(logs.Count("held 0.05 s of real time for GET " + silent.Url("/")), 1);
    // Reaching the cap gives up the hold but not the transfer, which is still running and can
    // finish later.
    EXPECT_EQ(engine::StepHolds::Outstanding(), 0u);
    EXPECT_FALSE(held->isDone());
    silent.OpenGate();
    ASSERT_TRUE(held->Wait(5));
    Step();
    // Still the single entry from before: later steps are not stalled by a transfer that has used
    // up its cap.
    EXPECT_EQ(logs.Count("held"), 1);
}

TEST_F(WebRequestTest, BoundedWaitWorksOnTheMainThreadBeforeTheFirstFrame) {
    // No step is taken in this test, so Wait has to finish transfers without any help from the
    // frame loop.
    ASSERT_EQ(engine::Time::frameCount(), 0);
    auto ready = WebRequest::Get(server.Url("/hello")).Send();
    ASSERT_TRUE(ready->Wait(5));
    EXPECT_EQ(ready->text(), "hello");

    auto gated = WebRequest::Get(server.Url("/gated")).Send();
    // A wait that runs out returns false and leaves the transfer going, so the longer wait below
    // can still collect its answer.
    EXPECT_FALSE(gated->Wait(0.05));
    EXPECT_FALSE(gated->isDone());
    EXPECT_EQ(gated->result(), WebResult::InProgress);
    server.OpenGate();
    ASSERT_TRUE(gated->Wait(5));
    EXPECT_EQ(gated->text(), "late");
    EXPECT_EQ(engine::Time::frameCount(), 0);
}

// Takes the address by value so that the coroutine owns it; a reference to the caller's temporary
// string would dangle once the coroutine suspends.
engine::Task<std::string> FetchText(std::string url) {
    const engine::WebResponse response = co_await WebRequest::Get(std::move(url)).SendAsync();
    // Failures come back as ordinary text rather than an exception, so the test can compare both
    // outcomes in the same way.
    co_return response.Succeeded() ? response.text() : "failed: " + response.error;
}

TEST_F(WebRequestTest, AwaitedTransferResumesOnTheMainThreadInTheHeldFrame) {
    const auto path = WriteFile("terms.md", "# Terms");
    // Both coroutines start before the step and are in flight together, one reading a file and one
    // using the server. A single step must carry both to completion.
    auto text = FetchText("file://" + path.string());
    auto missing = FetchText(server.Url("/nowhere"));
    Step();
    ASSERT_TRUE(text.IsCompleted());
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(text.Result(), "# Terms");
    EXPECT_EQ(missing.Result(), "failed: HTTP/1.1 404 Not Found");
}

TEST_F(WebRequestTest, ShutdownWithTransfersInFlightDropsTheirCompletions) {
    int calls = 0;
    auto op =
        WebRequest::Get(server.Url("/gated")).Send([&](const engine::WebOperation&) { ++calls; });
    // A plain shutdown and launch (no static reset), as the app's own restart would be.
    engine::Engine::Shutdown();
    Launch();
    engine::StepHolds::SetStallCap(0.05);  // a wrongly kept hold shows fast, in the log
    Step(2);
    EXPECT_FALSE(logs.Contains("held"));  // the new launch does not wait for the old transfer
    server.OpenGate();
    // The operation outlives the engine run that started it, and waiting on it from the new run
    // still works.
    ASSERT_TRUE(op->Wait(5));
    EXPECT_EQ(op->text(), "late");  // the outcome stays readable
    // Gives the late completion frames in which it could wrongly arrive before the count is
    // checked.
    Step(2);
    EXPECT_EQ(calls, 0);
}

// Needs no fixture, as the rule is a plain function of two strings: the current address and the
// Location value.
TEST(WebRedirectPolicy, ARedirectMayNotLowerTheScheme) {
    struct Case {
        const char* from;
        const char* location;
        bool lowers;
    };
    const Case cases[] = {
        {"https://api.example.com/v1", "http://api.example.com/v1", true},
        {"https://api.example.com/v1", "HTTP://api.example.com/v1", true},
        {"HTTPS://api.example.com/v1", "http://cdn.example.com/", true},
        {"https://api.example.com/v1", "  http://cdn.example.com/", true},
        {"https://api.example.com/v1", "ftp://files.example.com/", true},
        {"https://api.example.com/v1", "https://cdn.example.com/", false},
        {"https://api.example.com/v1", "HTTPS://cdn.example.com/", false},
        {"https://api.example.com/v1", "/v2", false},
        {"https://api.example.com/v1", "v2?next=http://elsewhere/", false},
        {"https://api.example.com/v1", "//cdn.example.com/v1", false},
        {"http://api.example.com/v1", "http://cdn.example.com/", false},
        {"http://api.example.com/v1", "https://cdn.example.com/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::detail::RedirectLowersScheme(c.from, c.location), c.lowers)
            << c.from << " -> " << c.location;
}

TEST_F(WebRequestTest, RedirectsThatKeepTheSchemeAreStillFollowed) {
    // The first hop gives a full address and the second a bare path, so both forms of Location are
    // followed in one request. The full one is built from the server passed in, because the port
    // is known only at run time.
    TinyServer hops([](const HttpRequest& r, TinyServer& self) {
        if (r.path == "/absolute")
            return Reply(301, "Moved Permanently", "",
                         "Location: " + self.Url("/relative") + "\r\n");
        if (r.path == "/relative")
            return Reply(307, "Temporary Redirect", "", "Location: /end\r\n");
        if (r.path == "/end") return Reply(200, "OK", "arrived");
        return Reply(404, "Not Found", "");
    });
    auto op = WebRequest::Get(hops.Url("/absolute")).Send();
    ASSERT_TRUE(op->Wait(5));
    EXPECT_EQ(op->result(), WebResult::Success);
    EXPECT_EQ(op->text(), "arrived");
    EXPECT_EQ(op->Response().url, hops.Url("/end"));  // both hops were followed
    EXPECT_FALSE(logs.Contains("refused the redirect"));
}

}  // namespace
