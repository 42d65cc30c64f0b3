// Parts shared out over the worker threads: each runs once, callers on several threads at once
// each get their own parts, and a part that throws reaches the caller without taking the
// process or the pool down.
#include "platform/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(RunParts, RunsEveryPartOnce)
{
    const struct {
        int count;
        int threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {100, 1}, {100, 4}, {1000, 8}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
        platform::RunParts(c.count, c.threads, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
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

} // namespace
