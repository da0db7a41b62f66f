#pragma once

// HTTP GET of texts and pictures, in the background.
//
// Threading model: every transfer runs on ONE background thread that owns a libcurl multi handle
// (engine/net/HttpWorker.h); pictures are decoded on that thread too. The main thread only starts
// requests and looks at them (`isDone()`, once per frame from a routine); nothing here blocks it.
// Results are written once, before `isDone()` turns true, and never change afterwards, so reading
// them after `isDone()` needs no lock.
//
// Only http and https are fetched, redirects included; anything else (file://, ftp://, ...) fails
// as a connection error without touching the network or the disk.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/DecodedImage.h"

namespace spokes {

struct WebRequestOptions {
  // Whole request, connecting included. Zero means no limit.
  std::chrono::milliseconds timeLimit{10000};
  // Largest body accepted, after any content decoding; a bigger answer fails. Zero: no limit.
  std::size_t sizeLimit = 8 * 1024 * 1024;
  // Largest picture (width times height) GetTexture decodes.
  std::size_t pixelLimit = 4096 * 4096;
};

// How a request ended, in the three kinds of failure the game tells apart.
enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,      // no answer: refused, timed out, aborted, address or scheme not allowed
  ProtocolError,        // an answer with an HTTP error status (4xx, 5xx)
  DataProcessingError,  // an answer we could not use: too large, not a picture
};

const char* WebRequestResultName(WebRequestResult result);

struct WebRequestState;

class WebRequest {
 public:
  // Starts a GET of `url` at once and returns without waiting.
  static std::shared_ptr<WebRequest> Get(std::string_view url,
                                         const WebRequestOptions& options = {});
  // As Get, and decodes the body as a picture (on the background thread) once it has arrived.
  static std::shared_ptr<WebRequest> GetTexture(std::string_view url,
                                                const WebRequestOptions& options = {});

  // Dropping the last reference to an unfinished request aborts it.
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const;
  bool isDone() const;
  bool succeeded() const { return result() == WebRequestResult::Success; }
  WebRequestResult result() const;
  // Why it failed: libcurl's error text, "HTTP 404", or ours (size limit, not a picture,
  // aborted). Empty while running and after success.
  const std::string& error() const;
  // The HTTP status of the answer; 0 while running and when no answer came.
  long responseCode() const;
  // The body as received (also for HTTP error statuses); empty while running.
  const std::string& text() const;
  std::span<const std::uint8_t> bytes() const;
  // The decoded picture of a successful GetTexture; nullptr otherwise.
  const DecodedImage* image() const;

  // Stops the transfer: the request is done at once, as a connection error "Request aborted".
  // Does nothing to a request that is already done.
  void Abort();

  // Blocks until done or until `timeout` passed; true when done. For tools and tests: never call
  // it on the main thread of the game, which looks at isDone() once per frame instead.
  bool WaitUntilDone(std::chrono::milliseconds timeout) const;

 private:
  explicit WebRequest(std::shared_ptr<WebRequestState> state);
  static std::shared_ptr<WebRequest> Start(std::string_view url, const WebRequestOptions& options,
                                           bool decodeImage);

  std::shared_ptr<WebRequestState> state_;  // shared with the background thread
};

}  // namespace spokes
