#pragma once

// The one background thread that runs every HTTP transfer of the game, over a libcurl multi
// handle: it adds new requests, drives all transfers at once, finishes each request (decoding
// pictures when asked) and drops aborted ones. Other threads only hand it requests and wake it.

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace spokes {

struct WebRequestState;

class HttpWorker {
 public:
  // Hands a request to the thread (started on first use). After shutdown the request fails.
  static void Submit(std::shared_ptr<WebRequestState> state);
  // Makes the thread look at its requests now (after an abort); nothing once it has stopped.
  static void Wake();

  HttpWorker();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

 private:
  struct Transfer;

  void Run();
  void StartTransfers();
  void DropAborted();
  void FinishCompleted();
  void Finish(Transfer& transfer, int curlCode);
  void Remove(void* easy);

  void* multi_;  // CURLM*, kept out of this header
  std::mutex mutex_;
  std::vector<std::shared_ptr<WebRequestState>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                                   // guarded by mutex_
  // Background thread only.
  std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
  std::thread thread_;
};

}  // namespace spokes
