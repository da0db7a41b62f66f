/*
 * Requests pass from a caller's thread through incoming_ to the loop in Run, which gives each one
 * a curl handle and a Transfer and reports the outcome through WebRequestState::Finish. Aborted
 * requests are dropped without that call. mutex_ guards the hand-over, while instanceMutex guards
 * the pointer and flag that tell Submit and Wake whether a worker exists. transfers_ has no lock:
 * the destructor touches it only after joining the thread.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/WebRequestState.h"

namespace spokes {
namespace {

// The running worker, for Submit and Wake; null before the first request and after shutdown.
std::mutex instanceMutex;
HttpWorker* instance = nullptr;
// Tells a worker that has ended from one that has not started yet, since instance is null in both
// cases; never reset.
bool shutDown = false;

HttpWorker& Started() {
  // Constructed on first use and joined when the program exits.
  static HttpWorker worker;
  return worker;
}

std::string SizeLimitText(std::size_t limit) {
  return "response is larger than the size limit of " + std::to_string(limit) + " bytes";
}

}  // namespace

// One running request. Curl holds raw pointers to this object and its errorText, so it lives
// behind a unique_ptr and keeps its address when the map rehashes.
struct HttpWorker::Transfer {
  std::shared_ptr<WebRequestState> state;
  CURL* easy = nullptr;
  std::string body;
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};

  static size_t Receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t limit = transfer->state->options.sizeLimit;
    // Checked before appending, so body never exceeds the limit; 0 means no limit. With a limit of
    // 1000 and 900 bytes held, a block of 100 still fits and one of 101 ends the transfer.
    if (limit != 0 && transfer->body.size() + bytes > limit) {
      transfer->overLimit = true;
      return CURL_WRITEFUNC_ERROR;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

HttpWorker::HttpWorker() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The multi handle must exist before the thread starts, because Run uses it at once.
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { Run(); });
  std::lock_guard lock(instanceMutex);
  instance = this;
}

// Clearing instance first keeps Wake away from multi_ while it is torn down. Joining comes before
// the clean-up, so that no transfer is still being driven when its handle is freed.
HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(instanceMutex);
    instance = nullptr;
    shutDown = true;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  for (auto& [easy, transfer] : transfers_) {
    transfer->state->Finish(WebRequestResult::ConnectionError, 0, "the game is shutting down", {});
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  // Requests that were queued but never picked up by the loop.
  for (auto& state : incoming_) {
    state->Finish(WebRequestResult::ConnectionError, 0, "the game is shutting down", {});
  }
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void HttpWorker::Submit(std::shared_ptr<WebRequestState> state) {
  {
    std::lock_guard lock(instanceMutex);
    if (shutDown) {
      state->Finish(WebRequestResult::ConnectionError, 0, "the game is shutting down", {});
      return;
    }
  }
  // instanceMutex must be released by now: the first call runs the constructor, which locks it
  // too.
  HttpWorker& worker = Started();
  {
    std::lock_guard lock(worker.mutex_);
    worker.incoming_.push_back(std::move(state));
  }
  // Curl remembers a wakeup sent while the thread is busy, so the next poll returns immediately
  // and the request does not wait out the timeout.
  curl_multi_wakeup(worker.multi_);
}

void HttpWorker::Wake() {
  std::lock_guard lock(instanceMutex);
  if (instance != nullptr) curl_multi_wakeup(instance->multi_);
}

void HttpWorker::Run() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    StartTransfers();
    DropAborted();
    int running = 0;
    curl_multi_perform(multi_, &running);
    FinishCompleted();
    // Sleeps until a socket is ready, a timer of curl's is due, or Submit/Wake calls.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

void HttpWorker::StartTransfers() {
  std::vector<std::shared_ptr<WebRequestState>> starting;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue in one swap keeps the lock short; Submit is not held up while handles
    // are configured.
    starting.swap(incoming_);
  }
  for (auto& state : starting) {
    if (state->abortRequested) continue;
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      state->Finish(WebRequestResult::ConnectionError, 0, "cannot start a transfer", {});
      continue;
    }
    transfer->easy = easy;
    const WebRequestOptions& options = state->options;
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Keeps curl from using signals, which do not mix with a multi-threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer, redirects included; curl takes 0 as no time limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeLimit.count()));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING,
                     "");  // gzip and friends, decoded before the limit
    if (options.sizeLimit != 0) {
      // Refuses at once when the answer announces its length; Receive catches the others.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.sizeLimit));
    }
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Spokes");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
      state->Finish(WebRequestResult::ConnectionError, 0, curl_multi_strerror(code), {});
      curl_easy_cleanup(easy);
      continue;
    }
    transfers_.emplace(easy, std::move(transfer));
  }
}

// Handles are collected first because Remove erases from transfers_, which would invalidate the
// iterator of the loop.
void HttpWorker::DropAborted() {
  std::vector<void*> aborted;
  for (auto& [easy, transfer] : transfers_) {
    if (transfer->state->abortRequested) aborted.push_back(easy);
  }
  for (void* easy : aborted) Remove(easy);
}

void HttpWorker::FinishCompleted() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = transfers_.find(message->easy_handle);
    if (found == transfers_.end()) continue;
    // The result is read before Remove, since curl's message does not survive removal of its
    // handle.
    Finish(*found->second, message->data.result);
    Remove(message->easy_handle);
  }
}

// The order of the checks decides the reported result. An exceeded limit comes first because
// stopping in Receive also surfaces as a curl error. A status of 400 or more is a completed
// transfer for curl, so it is tested separately, before any decoding. Decoding runs on this
// thread, so the other transfers wait for it.
void HttpWorker::Finish(Transfer& transfer, int curlCode) {
  WebRequestState& state = *transfer.state;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  const auto code = static_cast<CURLcode>(curlCode);
  if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    state.Finish(WebRequestResult::DataProcessingError, status,
                 SizeLimitText(state.options.sizeLimit), {});
    return;
  }
  if (code != CURLE_OK) {
    // Curl's buffer has the more specific text but can be left empty; the generic text for the
    // code then stands in.
    std::string text =
        transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
    state.Finish(WebRequestResult::ConnectionError, status, std::move(text),
                 std::move(transfer.body));
    return;
  }
  if (status >= 400) {
    state.Finish(WebRequestResult::ProtocolError, status, "HTTP " + std::to_string(status),
                 std::move(transfer.body));
    return;
  }
  if (!state.decodeImage) {
    state.Finish(WebRequestResult::Success, status, {}, std::move(transfer.body));
    return;
  }
  std::string error;
  std::optional<DecodedImage> image = DecodeImage(
      std::span(reinterpret_cast<const std::uint8_t*>(transfer.body.data()), transfer.body.size()),
      state.options.pixelLimit, &error);
  if (!image) {
    state.Finish(WebRequestResult::DataProcessingError, status, std::move(error),
                 std::move(transfer.body));
    return;
  }
  state.Finish(WebRequestResult::Success, status, {}, std::move(transfer.body),
               std::make_unique<const DecodedImage>(std::move(*image)));
}

// Detaches the handle from multi_ before freeing it; the Transfer goes last, as curl points into
// it until then.
void HttpWorker::Remove(void* easy) {
  curl_multi_remove_handle(multi_, easy);
  curl_easy_cleanup(static_cast<CURL*>(easy));
  transfers_.erase(easy);
}

}  // namespace spokes
