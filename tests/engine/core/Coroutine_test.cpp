/*
 * Checks when coroutines, delayed calls and posted actions resume relative to engine frames. The
 * fixture supplies an engine with one scene and a Host, whose log records how far a routine has
 * come. Starting a routine runs it at once up to its first wait; after that it moves only when the
 * test runs frames. The waits differ in which clock they follow: game time, real time, frame count
 * or fixed steps. The last test has its own engine and lets several threads post to the main
 * thread queue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

using namespace spokes;

namespace {

struct Host : Behaviour {
  std::vector<std::string> log;
  uint64_t FrameNow() const { return Engine::Current().time().frameCount; }
};

class CoroutineTest : public ::testing::Test {
 protected:
  CoroutineTest() {
    engine.CreateScene("Main");
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  Engine engine;
  Host* host;
};

// Logs on both sides of the wait, so one entry means the routine is still waiting and two mean it
// has finished.
Routine WaitSeconds(Host* h, double s) {
  h->log.push_back("before");
  co_await WaitForSeconds{s};
  h->log.push_back("after");
}

TEST_F(CoroutineTest, RunsAtOnceUpToItsFirstWait) {
  host->StartCoroutine(WaitSeconds(host, 1));
  EXPECT_THAT(host->log, ::testing::ElementsAre("before"));
}

TEST_F(CoroutineTest, ZeroSecondWaitLastsUntilTheNextFrame) {
  engine.Frame(1.0 / 60);
  host->StartCoroutine(WaitSeconds(host, 0));
  EXPECT_EQ(host->log.size(), 1u);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(CoroutineTest, SecondsWaitResumesOnTheFirstFrameWithEnoughGameTime) {
  host->StartCoroutine(WaitSeconds(host, 0.1));
  int frames = 0;
  // The limit of 100 turns a wait that never ends into a failed check instead of an endless loop.
  while (host->log.size() < 2 && frames < 100) {
    engine.Frame(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 6);  // 6 * 1/60 = 0.1
}

TEST_F(CoroutineTest, GameTimeWaitsAndInvokeStandStillWhileTimeScaleIsZero) {
  struct Counter : Behaviour {
    int calls = 0;
    void Tick() { ++calls; }
  };
  auto* counter = host->gameObject()->AddComponent<Counter>();
  counter->Invoke([counter] { counter->Tick(); }, 0.5f);
  host->StartCoroutine(WaitSeconds(host, 0.5));

  bool realtimeDone = false, frameDone = false;
  auto realtime = [](bool* done) -> Routine {
    co_await WaitForSecondsRealtime{0.5};
    *done = true;
  };
  auto frames = [](bool* done) -> Routine {
    co_await WaitForFrames{3};
    *done = true;
  };
  host->StartCoroutine(realtime(&realtimeDone));
  host->StartCoroutine(frames(&frameDone));

  Time::SetTimeScale(0);
  // 120 frames of 1/60 s are 2 s of real time, well past the 0.5 s and three-frame waits, while
  // game time gains nothing.
  engine.RunFrames(120);
  EXPECT_EQ(host->log.size(), 1u);
  EXPECT_EQ(counter->calls, 0);
  EXPECT_TRUE(realtimeDone);
  EXPECT_TRUE(frameDone);
  EXPECT_EQ(engine.time().time, 0.0);

  Time::SetTimeScale(1);
  // The game-time waits still have their full 0.5 s to go, which is 30 frames; the extra one
  // absorbs rounding in the summed time.
  engine.RunFrames(31);
  EXPECT_EQ(host->log.size(), 2u);
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(CoroutineTest, FixedUpdateWaitsNeedFixedSteps) {
  int resumed = 0;
  auto routine = [](int* n) -> Routine {
    for (;;) {
      co_await WaitForFixedUpdate{};
      ++*n;
    }
  };
  host->StartCoroutine(routine(&resumed));
  // Fixed steps are 0.02 s long. The first 0.01 s completes none, the second completes one, and
  // the 0.04 s frame runs two steps and resumes the routine in both.
  engine.Frame(0.01);
  EXPECT_EQ(resumed, 0);
  engine.Frame(0.01);
  EXPECT_EQ(resumed, 1);
  engine.Frame(0.04);
  EXPECT_EQ(resumed, 3);
}

TEST_F(CoroutineTest, EndOfFrameWaitResumesInTheSameFrame) {
  bool done = false;
  struct Starter : Behaviour {
    bool* flag;
    bool started = false;
    void Update() override {
      if (started) return;
      started = true;
      // The flag is a parameter and not a capture: parameters are copied into the coroutine, while
      // captures stay in the lambda object, a temporary that is gone by the time the wait ends.
      StartCoroutine([](bool* f) -> Routine {
        co_await WaitForEndOfFrame{};
        *f = true;
      }(flag));
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Starter>();
  s->flag = &done;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(done);
}

TEST_F(CoroutineTest, NestedRoutinesResumeTheParentAfterTheChild) {
  auto child = [](Host* h) -> Routine {
    h->log.push_back("child start");
    co_await NextFrame{};
    h->log.push_back("child end");
  };
  auto parent = [child](Host* h) -> Routine {
    h->log.push_back("parent start");
    co_await child(h);
    h->log.push_back("parent end");
  };
  host->StartCoroutine(parent(host));
  EXPECT_THAT(host->log, ::testing::ElementsAre("parent start", "child start"));
  // One frame is enough for both ends, as the parent goes on in the same frame in which its child
  // finishes.
  engine.Frame(1.0 / 60);
  EXPECT_THAT(host->log,
              ::testing::ElementsAre("parent start", "child start", "child end", "parent end"));
}

TEST_F(CoroutineTest, DeactivatingStopsRoutinesButDisablingDoesNot) {
  auto ticker = [](Host* h) -> Routine {
    for (;;) {
      co_await NextFrame{};
      h->log.push_back("tick");
    }
  };
  host->StartCoroutine(ticker(host));
  // The two ticks logged while disabled show that the enabled flag does not hold routines back.
  host->SetEnabled(false);
  engine.RunFrames(2);
  EXPECT_EQ(host->log.size(), 2u);
  // Switching the object off ends the routine for good; switching it on again does not restart it,
  // so the log stays at two entries.
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(host->log.size(), 2u);
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(CoroutineTest, StopCoroutineAndWaitUntil) {
  bool flag = false;
  auto waiter = [](Host* h, bool* f) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    h->log.push_back("released");
  };
  CoroutineHandle a = host->StartCoroutine(waiter(host, &flag));
  // Its 0.01 s wait is shorter than one frame, so without the stop below "after" would appear in
  // the log.
  CoroutineHandle b = host->StartCoroutine(WaitSeconds(host, 0.01));
  host->StopCoroutine(b);
  engine.RunFrames(3);
  EXPECT_TRUE(a.isRunning());
  flag = true;
  engine.RunFrames(1);
  EXPECT_FALSE(a.isRunning());
  EXPECT_THAT(host->log, ::testing::ElementsAre("before", "released"));
}

struct Pinger : Behaviour {
  SPOKES_COMPONENT(Pinger)
 public:
  int pings = 0;
  void Ping() { ++pings; }
};
// Binds the name "Ping" to the method, as the test below schedules and cancels it by string.
SPOKES_REGISTER_COMPONENT(Pinger, [](TypeBuilder<Pinger>& t) { t.Method("Ping", &Pinger::Ping); });

TEST_F(CoroutineTest, InvokeByNameAndRepeating) {
  auto* p = host->gameObject()->AddComponent<Pinger>();
  p->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Ending halfway to the sixth keeps rounding
  // from changing the count.
  engine.RunSeconds(0.55);
  EXPECT_EQ(p->pings, 5);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  p->CancelInvoke("Ping");
  engine.RunSeconds(0.5);
  EXPECT_EQ(p->pings, 5);
}

TEST(MainThreadQueue, ManyThreadsPostWhileFramesRunEachActionRunsOnceOnTheMainThread) {
  Engine engine;
  engine.CreateScene("Main");
  constexpr int kThreads = 8, kPerThread = 5000;
  // One slot per action, numbered by thread and position, so a lost or repeated action shows up
  // individually. Plain ints suffice as long as the actions run on the main thread, which offMain
  // checks.
  std::vector<int> runs(kThreads * kPerThread, 0);
  const auto mainId = std::this_thread::get_id();
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        engine.mainThreadQueue().Post([&, idx = t * kPerThread + i] {
          ++runs[idx];
          if (std::this_thread::get_id() != mainId) ++offMain;
        });
    });
  bool joined = false;
  // An empty queue proves nothing until the threads are joined, since they may still be about to
  // post. Joining waits until frame 11, so that the earlier frames can drain the queue while posts
  // arrive.
  for (int frame = 0; frame < 100000 && !(joined && engine.mainThreadQueue().pending() == 0);
       ++frame) {
    engine.Frame(1.0 / 60);
    if (!joined && frame > 10) {
      for (auto& th : threads) th.join();
      joined = true;
    }
  }
  // Gives an action wrongly left in the queue the chance to run again and be counted twice.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(offMain.load(), 0);
  for (int r : runs) ASSERT_EQ(r, 1);
}

}  // namespace
