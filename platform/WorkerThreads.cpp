#include "platform/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// One run of RunParts, on the caller's stack: workers take part numbers from next and report
// each finished part; the caller waits until every part is done and no worker still holds it.
struct Job {
    const std::function<void(int)>* work = nullptr;
    int count = 0;
    std::atomic<int> next{0};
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
        const int mine = Drain(job);
        std::unique_lock lock(mutex_);
        job.done += mine;
        job_ = nullptr;
        finished_.wait(lock, [&] { return job.done == job.count && job.users == 0; });
        if (job.error)
            std::rethrow_exception(job.error);
    }

private:
    static int Drain(Job& job)
    {
        int n = 0;
        for (int i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1), ++n) {
            if (job.failed.load(std::memory_order_relaxed))
                continue;
            // A throw must not leave a worker's thread (terminate) nor the caller's frame early
            // while workers still use the job on its stack.
            try {
                (*job.work)(i);
            } catch (...) {
                std::lock_guard lock(job.errorMutex);
                if (!job.error)
                    job.error = std::current_exception();
                job.failed = true;
            }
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
            if (!job || index >= wanted_ || job->next.load() >= job->count)
                continue;
            ++job->users;
            lock.unlock();
            const int n = Drain(*job);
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
    if (threads <= 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    SharedPool().Run(count, threads, work);
}

} // namespace platform
