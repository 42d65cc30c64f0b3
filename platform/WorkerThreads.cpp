#include "platform/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Set while this thread does a part of a run: a run asked for from inside a part is done on the
// spot, as the pool is busy with the outer run (waiting for it would never end).
thread_local bool insidePart = false;

// One run of RunParts, on the caller's stack: each participant (the caller is 0, worker k is
// k + 1) first takes the parts of its own block, then the parts others have not taken yet, and
// reports the parts it took; the caller waits until every part is done and no worker still
// holds it. The same block goes to the same thread from one run to the next, so that its rows
// are still in that processor's cache.
struct Job {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    int participants = 1;
    std::unique_ptr<std::atomic<bool>[]> taken;
    std::atomic<int> untaken{0};
    int done = 0;  // under the pool's mutex
    int users = 0; // workers inside the job, under the pool's mutex
    // The first part that threw: the parts after it are passed over and the caller rethrows it.
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
};

class Pool {
public:
    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void Run(int count, int threads, const std::function<void(int)>& work)
    {
        std::lock_guard one(runMutex_); // one job at a time: callers on other threads queue
        Job job;
        job.work = &work;
        job.count = count;
        job.participants = threads;
        job.taken = std::make_unique<std::atomic<bool>[]>(static_cast<size_t>(count)); // all false
        job.untaken.store(count);
        {
            std::lock_guard lock(mutex_);
            while (static_cast<int>(threads_.size()) < threads - 1)
                threads_.emplace_back([this, index = static_cast<int>(threads_.size()), seen = generation_] {
                    Serve(index, seen);
                });
            job_ = &job;
            wanted_ = threads - 1;
            ++generation_;
        }
        wake_.notify_all();
        const int mine = Drain(job, 0);
        std::unique_lock lock(mutex_);
        job.done += mine;
        job_ = nullptr;
        finished_.wait(lock, [&] { return job.done == job.count && job.users == 0; });
        if (job.error)
            std::rethrow_exception(job.error);
    }

private:
    // The parts participant self takes: its block, then what is left of the others' from their ends.
    static int Drain(Job& job, int self)
    {
        int n = 0;
        const auto blockBegin = [&](int p) {
            return static_cast<int>(static_cast<int64_t>(job.count) * p / job.participants);
        };
        const auto take = [&](int i) {
            std::atomic<bool>& t = job.taken[static_cast<size_t>(i)];
            if (t.load(std::memory_order_relaxed) || t.exchange(true))
                return;
            job.untaken.fetch_sub(1);
            ++n;
            if (job.failed.load(std::memory_order_relaxed))
                return;
            // A throw must not leave a worker's thread (terminate) nor the caller's frame early
            // while workers still use the job on its stack.
            try {
                insidePart = true;
                (*job.work)(i);
                insidePart = false;
            } catch (...) {
                insidePart = false;
                std::lock_guard lock(job.errorMutex);
                if (!job.error)
                    job.error = std::current_exception();
                job.failed = true;
            }
        };
        for (int i = blockBegin(self); i < blockBegin(self + 1); ++i)
            take(i);
        for (int k = 1; k < job.participants && job.untaken.load() > 0; ++k) {
            const int other = (self + k) % job.participants;
            for (int i = blockBegin(other + 1) - 1; i >= blockBegin(other) && job.untaken.load() > 0; --i)
                take(i);
        }
        return n;
    }

    // Worker index: takes part in the jobs that want more than index workers.
    void Serve(int index, uint64_t seen)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            Job* job = job_;
            if (!job || index >= wanted_ || job->untaken.load() == 0)
                continue;
            ++job->users;
            lock.unlock();
            const int n = Drain(*job, index + 1);
            lock.lock();
            job->done += n;
            --job->users;
            if (job->done == job->count && job->users == 0)
                finished_.notify_all();
        }
    }

    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<std::thread> threads_;
    Job* job_ = nullptr;
    int wanted_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
};

Pool& SharedPool()
{
    static Pool pool;
    return pool;
}

} // namespace

int ProcessorThreads()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunParts(int count, int threads, const std::function<void(int)>& work)
{
    threads = std::min(threads, count);
    if (threads <= 1 || insidePart) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    SharedPool().Run(count, threads, work);
}

void RunRowBands(int height, int threads, int minRows, const std::function<void(int, int)>& rows)
{
    minRows = std::max(1, minRows);
    if (threads <= 1 || height < 2 * minRows) {
        rows(0, height);
        return;
    }
    const int band = std::max(minRows, (height + threads * 4 - 1) / (threads * 4));
    const int bands = (height + band - 1) / band;
    RunParts(bands, threads, [&](int b) { rows(b * band, std::min(height, (b + 1) * band)); });
}

} // namespace platform
