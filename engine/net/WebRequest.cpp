/*
 * Hands a URL and its options to the background worker through a shared state object, then reads
 * the request's outcome back from that object. Start fills in the parameters before submitting,
 * because the worker may read them from that moment on. The outcome accessors check the done flag
 * first and give neutral values until it is set. Finish settles the outcome once, whoever calls it
 * first.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/HttpWorker.h"
#include "engine/net/WebRequestState.h"

namespace spokes {
namespace {

// The accessors return references, so the value for an unfinished request needs an object that
// outlives the call.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress:
      return "in progress";
    case WebRequestResult::Success:
      return "success";
    case WebRequestResult::ConnectionError:
      return "connection error";
    case WebRequestResult::ProtocolError:
      return "protocol error";
    case WebRequestResult::DataProcessingError:
      return "data processing error";
  }
  return "unknown";
}

WebRequest::WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}

WebRequest::~WebRequest() {
  Abort();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string_view url,
                                            const WebRequestOptions& options) {
  return Start(url, options, false);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string_view url,
                                                   const WebRequestOptions& options) {
  return Start(url, options, true);
}

std::shared_ptr<WebRequest> WebRequest::Start(std::string_view url,
                                              const WebRequestOptions& options, bool decodeImage) {
  auto state = std::make_shared<WebRequestState>();
  state->url = std::string(url);
  state->options = options;
  state->decodeImage = decodeImage;
  // The constructor is private, which rules out make_shared here. The request takes its own
  // reference before the state is moved to the worker below.
  std::shared_ptr<WebRequest> request(new WebRequest(state));
  if (url.empty()) {
    state->Finish(WebRequestResult::ConnectionError, 0, "no address given", {});
  } else {
    HttpWorker::Submit(std::move(state));
  }
  return request;
}

const std::string& WebRequest::url() const {
  return state_->url;
}

bool WebRequest::isDone() const {
  return state_->done.load(std::memory_order_acquire);
}

WebRequestResult WebRequest::result() const {
  // The acquire load in isDone pairs with the release store in Finish, so the plain fields are
  // complete once it returns true.
  return isDone() ? state_->result : WebRequestResult::InProgress;
}

const std::string& WebRequest::error() const {
  return isDone() ? state_->error : Empty();
}

long WebRequest::responseCode() const {
  return isDone() ? state_->responseCode : 0;
}

const std::string& WebRequest::text() const {
  return isDone() ? state_->body : Empty();
}

std::span<const std::uint8_t> WebRequest::bytes() const {
  const std::string& body = text();
  // This is a view into the stored body, not a copy, so keep the request alive while using it.
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

const DecodedImage* WebRequest::image() const {
  return isDone() ? state_->image.get() : nullptr;
}

void WebRequest::Abort() {
  if (isDone()) return;
  state_->abortRequested = true;
  state_->Finish(WebRequestResult::ConnectionError, 0, "Request aborted", {});
  HttpWorker::Wake();
}

bool WebRequest::WaitUntilDone(std::chrono::milliseconds timeout) const {
  // Finish sets the flag under this same mutex, so its notification cannot slip in between the
  // check and the wait.
  std::unique_lock lock(state_->mutex);
  return state_->finished.wait_for(lock, timeout, [this] { return isDone(); });
}

}  // namespace spokes
