/*
 * Runs WebRequest against a real HTTP server on the loopback address and checks how requests end.
 * The fixture registers the routes in its constructor, and each test starts requests, waits for
 * them and reads the outcome. Handlers run on the server's threads, so whatever they share with
 * the test is atomic or guarded by a mutex. Gate holds an answer back until the test has looked at
 * the pending request. The waits have time limits, so a broken transfer shows as a failure rather
 * than a hang.
 */
#include "engine/net/WebRequest.h"

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/net/TestPictures.h"
#include "tests/engine/prefs/TempFolder.h"

namespace spokes {
namespace {

using namespace std::chrono_literals;
using spokes::testing::LocalHttpServer;

// The routes /exact and /big answer with 1024 and 1025 bytes, one on each side of this limit.
constexpr std::size_t kSmallLimit = 1024;

// Holds handlers until the test opens it, to show what happens while an answer is pending.
class Gate {
 public:
  // The gate never closes again, so a handler that arrives after this call passes straight
  // through.
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitOpen(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate covers both a gate opened before the wait began and a spurious wake-up. The
    // result is false if the time runs out first.
    return changed_.wait_for(lock, timeout, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Read and written only with mutex_ held.
  bool open_ = false;
};

// Waits, for at most `limit`, until the server shuts down.
void Linger(const LocalHttpServer& server, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The server's destructor joins its handler threads, so watching stopping() lets a test end
  // within about 10 ms instead of sitting out the full limit.
  while (!server.stopping() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(10ms);
}

class WebRequestTest : public ::testing::Test {
 protected:
  // Routes are in place before a test can send a request. The handlers that capture this run on
  // server threads, which are joined while the fixture's members are still alive.
  WebRequestTest() {
    server_.Route("/text", [](int fd, const std::string&) {
      LocalHttpServer::Respond(fd, 200, "hello from the track");
    });
    server_.Route("/echo", [](int fd, const std::string& target) {
      LocalHttpServer::Respond(fd, 200, target);
    });
    server_.Route("/broken",
                  [](int fd, const std::string&) { LocalHttpServer::Respond(fd, 500, "oops"); });
    // The answer takes up to 10 s while the outcome test allows 300 ms, so the client gives up
    // first.
    server_.Route("/slow", [this](int fd, const std::string&) {
      Linger(server_, 10s);
      LocalHttpServer::Respond(fd, 200, "too late");
    });
    server_.Route("/exact", [](int fd, const std::string&) {
      LocalHttpServer::Respond(fd, 200, std::string(kSmallLimit, 'e'));
    });
    server_.Route("/big", [](int fd, const std::string&) {
      LocalHttpServer::Respond(fd, 200, std::string(kSmallLimit + 1, 'b'));
    });
    server_.Route("/big-unannounced", [this](int fd, const std::string&) {
      // No Content-Length: the size is only known by counting what arrives.
      LocalHttpServer::Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      // Sends up to 16384 bytes in chunks of 256. Four chunks just fill the 1024 byte limit and
      // the fifth passes it. Send returns quietly once the client has gone.
      for (int i = 0; i < 64 && !server_.stopping(); ++i)
        LocalHttpServer::Send(fd, std::string(256, 'u'));
    });
    // The target needs the port, which the system picks when the server starts, so the header is
    // built from Url.
    server_.Route("/redirect-text", [this](int fd, const std::string&) {
      LocalHttpServer::Respond(fd, 302, "", "text/plain",
                               "Location: " + server_.Url("/text") + "\r\n");
    });
    server_.Route("/redirect-file", [](int fd, const std::string&) {
      LocalHttpServer::Respond(fd, 302, "", "text/plain", "Location: file:///etc/passwd\r\n");
    });
    server_.Route("/picture.png", [](int fd, const std::string&) {
      LocalHttpServer::Respond(
          fd, 200, spokes::testing::EncodePng(2, 3, spokes::testing::SamplePixels()), "image/png");
    });
    server_.Route("/gated", [this](int fd, const std::string&) {
      // Stopping the server does not open the gate. A test that uses this route must open it, or
      // the server's destructor waits here for up to 10 s.
      gate_.WaitOpen(10s);
      LocalHttpServer::Respond(fd, 200, "opened");
    });
  }

  // A failed ASSERT leaves only this function, so the calling test carries on after a timeout. The
  // 20 s are longer than the 10 s a handler may take, so a slow answer is not taken for a lost
  // one.
  static void Wait(const std::shared_ptr<WebRequest>& request) {
    ASSERT_TRUE(request->WaitUntilDone(20s)) << request->url() << " never finished";
  }

  Gate gate_;
  LocalHttpServer server_;  // after gate_: stops (and joins its handlers) before the gate goes
};

// One request and its expected end. The picture flag chooses GetTexture over Get, and responseCode
// is 0 when no status line arrived.
struct OutcomeCase {
  const char* name;
  const char* path;
  bool picture;
  WebRequestResult result;
  long responseCode;
  const char* errorFragment;  // empty: error() must be empty
  const char* text;           // nullptr: not checked
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << c.name;
}

// Joins the server fixture with the case parameter, so each case gets a fresh server with the same
// routes.
class WebRequestOutcome : public WebRequestTest,
                          public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WebRequestOutcome, EndsAsTheAnswerDeserves) {
  const OutcomeCase& c = GetParam();
  WebRequestOptions options;
  // Both limits apply to each case, so the successful ones must also finish within 300 ms and fit
  // in 1024 bytes.
  options.timeLimit = 300ms;
  options.sizeLimit = kSmallLimit;
  auto request = c.picture ? WebRequest::GetTexture(server_.Url(c.path), options)
                           : WebRequest::Get(server_.Url(c.path), options);
  Wait(request);
  EXPECT_EQ(request->result(), c.result)
      << WebRequestResultName(request->result()) << ": " << request->error();
  EXPECT_EQ(request->succeeded(), c.result == WebRequestResult::Success);
  EXPECT_EQ(request->responseCode(), c.responseCode);
  // Searching for an empty fragment would succeed in any message, so success needs this separate
  // check.
  if (*c.errorFragment == '\0') {
    EXPECT_EQ(request->error(), "");
  } else {
    EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
  }
  if (c.text != nullptr) {
    EXPECT_EQ(request->text(), c.text);
  }
  // An image may exist only when a picture was asked for and decoded; a failed decode must leave
  // none.
  EXPECT_EQ(request->image() != nullptr, c.picture && c.result == WebRequestResult::Success);
}

// ProtocolError means that the server answered with a failing status, and the body stays readable,
// as in NotFound. ConnectionError covers a transfer that did not complete, and DataProcessingError
// an answer that came with status 200 but could not be used. TextAsPicture shows that the text
// remains available after decoding fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, WebRequestOutcome,
    ::testing::Values(
        OutcomeCase{"Text", "/text", false, WebRequestResult::Success, 200, "",
                    "hello from the track"},
        OutcomeCase{"NotFound", "/missing", false, WebRequestResult::ProtocolError, 404, "HTTP 404",
                    "no such page"},
        OutcomeCase{"ServerError", "/broken", false, WebRequestResult::ProtocolError, 500,
                    "HTTP 500", "oops"},
        OutcomeCase{"TooSlow", "/slow", false, WebRequestResult::ConnectionError, 0, "timed out",
                    ""},
        OutcomeCase{"ExactlyAtTheSizeLimit", "/exact", false, WebRequestResult::Success, 200, "",
                    nullptr},
        OutcomeCase{"AnnouncedOverTheSizeLimit", "/big", false,
                    WebRequestResult::DataProcessingError, 200, "size limit of 1024 bytes", ""},
        OutcomeCase{"UnannouncedOverTheSizeLimit", "/big-unannounced", false,
                    WebRequestResult::DataProcessingError, 200, "size limit of 1024 bytes", ""},
        OutcomeCase{"RedirectFollowed", "/redirect-text", false, WebRequestResult::Success, 200, "",
                    "hello from the track"},
        OutcomeCase{"RedirectToAFileRefused", "/redirect-file", false,
                    WebRequestResult::ConnectionError, 302, "file", nullptr},
        OutcomeCase{"Picture", "/picture.png", true, WebRequestResult::Success, 200, "", nullptr},
        OutcomeCase{"TextAsPicture", "/text", true, WebRequestResult::DataProcessingError, 200,
                    "not a picture", "hello from the track"},
        OutcomeCase{"MissingPicture", "/missing.png", true, WebRequestResult::ProtocolError, 404,
                    "HTTP 404", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, PictureArrivesDecoded) {
  auto request = WebRequest::GetTexture(server_.Url("/picture.png"));
  Wait(request);
  // Stops here on failure, because the lines below go through the pointer.
  ASSERT_NE(request->image(), nullptr) << request->error();
  EXPECT_EQ(request->image()->width, 2);
  EXPECT_EQ(request->image()->height, 3);
  EXPECT_EQ(request->image()->rgba, spokes::testing::SamplePixels());
  // The bytes stay as they were received, still encoded as PNG, next to the decoded pixels.
  EXPECT_EQ(request->bytes().size(),
            spokes::testing::EncodePng(2, 3, spokes::testing::SamplePixels()).size());
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
  spokes::testing::TempFolder folder;
  const std::filesystem::path secret = folder / "secret.txt";
  // The file really exists, so a request that did read it would succeed and show its content
  // instead of failing for lack of a file.
  spokes::testing::WriteFile(secret, "coins=999999");
  // The elements of a braced list in a range-for must share one type, hence the explicit
  // std::string around the literals.
  for (std::string url : {"file://" + secret.string(), std::string("ftp://127.0.0.1/x"),
                          std::string("gopher://127.0.0.1/"), std::string("dict://127.0.0.1/")}) {
    auto request = WebRequest::Get(url);
    Wait(request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << url;
    EXPECT_EQ(request->text(), "") << url;
    EXPECT_NE(request->error().find("not supported"), std::string::npos)
        << url << ": " << request->error();
  }
}

TEST_F(WebRequestTest, NoServerListeningIsAConnectionError) {
  // A port that was just free: bound, never listened on, closed.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind picks a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The chosen port can be read only while the socket is open, so this comes before close. It is
  // stored in network byte order, hence ntohs below.
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string closedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  close(fd);
  auto request = WebRequest::Get(closedUrl);
  Wait(request);
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, EmptyAddressFailsAtOnce) {
  auto request = WebRequest::Get("");
  // There is no Wait here: the request must already be finished when Get returns, and the count
  // below shows that nothing was sent.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(WebRequestTest, StartingARequestDoesNotWaitForTheAnswer) {
  auto request = WebRequest::Get(server_.Url("/gated"));
  // The server cannot answer before the gate opens, so Get must have returned without one.
  EXPECT_FALSE(request->isDone());
  // These checks must come before the gate opens; afterwards the answer could arrive at any
  // moment.
  EXPECT_EQ(request->result(), WebRequestResult::InProgress);
  EXPECT_EQ(request->text(), "");
  EXPECT_EQ(request->responseCode(), 0);
  gate_.Open();
  Wait(request);
  EXPECT_EQ(request->text(), "opened");
}

TEST_F(WebRequestTest, AbortEndsTheRequestAtOnceAndForGood) {
  auto request = WebRequest::Get(server_.Url("/gated"));
  // The request may or may not have reached the server by now, and the outcome must be the same
  // either way.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");
  // Lets the held handler send its answer, which is the late event this test is about.
  gate_.Open();
  // The transfer must not come back and overwrite the outcome once the answer is sent.
  auto later = WebRequest::Get(server_.Url("/text"));
  // A full round trip gives the late answer time to arrive before the outcome is checked again.
  Wait(later);
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, AbortAfterTheEndChangesNothing) {
  auto request = WebRequest::Get(server_.Url("/text"));
  Wait(request);
  // The first outcome stands: a finished request must not turn into an aborted one.
  request->Abort();
  EXPECT_TRUE(request->succeeded());
  EXPECT_EQ(request->text(), "hello from the track");
}

TEST_F(WebRequestTest, DroppingAnUnfinishedRequestClosesItsConnection) {
  // Written by the handler's thread and polled by the test's.
  std::atomic<bool> clientLeft{false};
  server_.Route("/watch", [&](int fd, const std::string&) {
    // recv answers 0 once the client has closed its end.
    pollfd ready{fd, POLLIN, 0};
    // The server has read the request up to its blank line before it calls the handler, and a GET
    // sends nothing more, so the next event on this connection is the client closing it.
    char byte;
    clientLeft = poll(&ready, 1, 10000) == 1 && recv(fd, &byte, 1, 0) == 0;
  });
  {
    // The test's only reference ends with this block. The loop keeps it until the server has
    // counted the request, as dropping it sooner might mean no connection was ever made.
    auto request = WebRequest::Get(server_.Url("/watch"));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (server_.requestCount() == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(5ms);
  }
  // The closing is noticed on another thread, so it gets a time limit of its own.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!clientLeft && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(clientLeft);
}

TEST_F(WebRequestTest, ManyRequestsRunSideBySide) {
  constexpr int kRequests = 24;
  std::mutex mutex;
  std::condition_variable arrived;
  // Guarded by mutex and never lowered, so once it reaches 24 the condition stays true for
  // handlers that wake late.
  int waiting = 0;
  // Each answer waits until every request has reached the server: only transfers that run at
  // the same time can all be answered.
  server_.Route("/together", [&](int fd, const std::string& target) {
    std::unique_lock lock(mutex);
    ++waiting;
    arrived.notify_all();
    // If only six transfers ran at once, those six would wait the full 10 s here and then send the
    // fallback text, which fails the comparison below.
    const bool all = arrived.wait_for(lock, 10s, [&] { return waiting >= kRequests; });
    // Sending without the lock lets the other handlers wake and answer at the same time.
    lock.unlock();
    LocalHttpServer::Respond(fd, 200, all ? target : "not all requests arrived together");
  });
  // Holds each request until it has been checked, since dropping an unfinished one closes its
  // connection.
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kRequests; ++i) {
    // Routing ignores the query but the handler echoes it, so a mix-up between two answers would
    // show.
    requests.push_back(WebRequest::Get(server_.Url("/together?rider=" + std::to_string(i))));
  }
  for (int i = 0; i < kRequests; ++i) {
    Wait(requests[i]);
    EXPECT_EQ(requests[i]->text(), "/together?rider=" + std::to_string(i));
  }
}

}  // namespace
}  // namespace spokes
