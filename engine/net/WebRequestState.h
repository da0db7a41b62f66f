#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/DecodedImage.h"
#include "engine/net/WebRequest.h"

namespace spokes {

// What a WebRequest and the background thread share. The request's parameters are fixed before
// the thread sees it; the outcome is written once by Finish.
struct WebRequestState {
  std::string url;
  WebRequestOptions options;
  bool decodeImage = false;

  // Set by Abort; the background thread then drops the transfer.
  std::atomic<bool> abortRequested{false};
  std::atomic<bool> done{false};

  // Written by Finish only, read only after `done`.
  WebRequestResult result = WebRequestResult::InProgress;
  long responseCode = 0;
  std::string error;
  std::string body;
  std::unique_ptr<const DecodedImage> image;

  // Records the outcome unless one was recorded already (an abort racing the transfer's end);
  // true when this call's outcome was kept.
  bool Finish(WebRequestResult outcome, long code, std::string errorText, std::string content,
              std::unique_ptr<const DecodedImage> picture = nullptr) {
    {
      std::lock_guard lock(mutex);
      if (done.load(std::memory_order_relaxed)) return false;
      result = outcome;
      responseCode = code;
      error = std::move(errorText);
      body = std::move(content);
      image = std::move(picture);
      done.store(true, std::memory_order_release);
    }
    finished.notify_all();
    return true;
  }

  mutable std::mutex mutex;
  mutable std::condition_variable finished;
};

}  // namespace spokes
