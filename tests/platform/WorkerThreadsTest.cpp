// Parts shared out over the worker threads: each runs once, callers on several threads at once
// each get their own parts, a thread stuck in a part has the rest of its parts taken over, a run
// asked for from inside a part ends, and a part that throws reaches the caller without taking
// the process or the pool down.
#include "platform/WorkerThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs body on a thread of its own and waits for it at most a minute: a run that never ends
// fails the test instead of hanging it (the stuck thread cannot be joined, so the process ends).
void WithinAMinute(const char* what, const std::function<void()>& body)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([body, done] {
        body();
        done->set_value();
    }).detach();
    if (ended.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not end";
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

TEST(RunParts, RunsEveryPartOnce)
{
    const struct {
        int count;
        int threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {100, 1}, {100, 4}, {1000, 8}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
        WithinAMinute("a run", [&] {
            platform::RunParts(c.count, c.threads, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
        });
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << c.count << " parts on " << c.threads << ", part " << i;
    }
}

TEST(RunParts, CallersOnSeveralThreadsEachGetTheirParts)
{
    constexpr int Callers = 4;
    constexpr int Rounds = 50;
    std::vector<long> sums(Callers, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < Callers; ++c)
        callers.emplace_back([&, c] {
            for (int r = 0; r < Rounds; ++r) {
                std::atomic<long> sum{0};
                platform::RunParts(64, 4, [&](int i) { sum += i + c; });
                sums[static_cast<size_t>(c)] += sum;
            }
        });
    for (std::thread& t : callers)
        t.join();
    for (int c = 0; c < Callers; ++c)
        EXPECT_EQ(sums[static_cast<size_t>(c)], Rounds * (64L * 63 / 2 + 64L * c)) << "caller " << c;
}

TEST(RunParts, APartThatThrowsReachesTheCallerAndThePoolGoesOn)
{
    for (const int thrower : {0, 5, 63}) {
        std::atomic<int> ran{0};
        EXPECT_THROW(platform::RunParts(64, 4,
                                        [&](int i) {
                                            if (i == thrower)
                                                throw std::runtime_error("part failed");
                                            ++ran;
                                        }),
                     std::runtime_error)
            << "part " << thrower;
        EXPECT_LT(ran.load(), 64);
        std::atomic<int> after{0};
        platform::RunParts(64, 4, [&](int) { ++after; });
        EXPECT_EQ(after.load(), 64) << "after part " << thrower << " threw";
    }
}

TEST(RunParts, APartThatWaitsForAllTheOthersLetsTheOthersTakeItsBlock)
{
    // The thread doing the waiting part is stuck, so the rest of its block must be taken over.
    const struct {
        int count;
        int threads;
        int waiter;
    } cases[] = {{64, 4, 0}, {64, 4, 1}, {64, 4, 16}, {64, 4, 47}, {64, 4, 63}, {9, 3, 3}};
    for (const auto& c : cases) {
        std::mutex mutex;
        std::condition_variable changed;
        int others = 0;
        bool waited = false;
        WithinAMinute("a run with a waiting part", [&] {
            platform::RunParts(c.count, c.threads, [&](int i) {
                std::unique_lock lock(mutex);
                if (i != c.waiter) {
                    ++others;
                    changed.notify_all();
                    return;
                }
                waited = changed.wait_for(lock, std::chrono::seconds(20), [&] { return others == c.count - 1; });
            });
        });
        EXPECT_TRUE(waited) << c.count << " parts on " << c.threads << ": the others were left for part " << c.waiter;
        EXPECT_EQ(others, c.count - 1);
    }
}

TEST(RunParts, ARunFromInsideAPartRunsEachOfItsPartsOnce)
{
    constexpr int Outer = 8;
    constexpr int Inner = 16;
    std::vector<std::atomic<int>> runs(Outer * Inner);
    WithinAMinute("a run inside a part", [&] {
        platform::RunParts(Outer, 4, [&](int o) {
            platform::RunParts(Inner, 4, [&](int i) { runs[static_cast<size_t>(o * Inner + i)].fetch_add(1); });
        });
    });
    for (int k = 0; k < Outer * Inner; ++k)
        ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1) << "outer part " << k / Inner << ", inner part " << k % Inner;
    // The pool still shares out the next run.
    std::atomic<int> after{0};
    platform::RunParts(64, 4, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 64);
}

TEST(RunRowBands, CoversEveryRowOnceInBandsOfAtLeastTheLeast)
{
    const struct {
        int height;
        int threads;
        int minRows;
        bool oneBand; // on the calling thread as a single band
    } cases[] = {{0, 4, 8, true},    {1, 4, 8, true},      {15, 4, 8, true},   {16, 4, 8, false},
                 {1080, 1, 8, true}, {1080, 8, 8, false},  {1081, 8, 8, false}, {75, 4, 8, false},
                 {100, 3, 0, false}, {1000, 16, 64, false}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.height) + " rows on " + std::to_string(c.threads) + ", bands of " +
                                 std::to_string(c.minRows);
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.height));
        std::atomic<int> bands{0}, shortBands{0};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> elsewhere{false};
        platform::RunRowBands(c.height, c.threads, c.minRows, [&](int top, int bottom) {
            ++bands;
            if (bottom - top < std::max(1, c.minRows) && bottom != c.height)
                ++shortBands;
            if (std::this_thread::get_id() != caller)
                elsewhere = true;
            for (int y = top; y < bottom; ++y)
                runs[static_cast<size_t>(y)].fetch_add(1);
        });
        for (int y = 0; y < c.height; ++y)
            ASSERT_EQ(runs[static_cast<size_t>(y)].load(), 1) << name << ", row " << y;
        EXPECT_EQ(shortBands.load(), 0) << name << ": only the last band may be short";
        if (c.oneBand) {
            EXPECT_EQ(bands.load(), 1) << name;
            EXPECT_FALSE(elsewhere.load()) << name;
        } else {
            EXPECT_GE(bands.load(), 2) << name;
        }
    }
}

} // namespace
