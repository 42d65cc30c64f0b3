#pragma once
// Worker threads for work that splits into independent parts (the device's row bands). Made on
// first use and kept for the process.
#include <functional>

namespace platform {

// Threads the processor runs at once, at least 1.
int ProcessorThreads();

// Runs work(i) for every i in [0, count) on at most threads threads, the calling one among them,
// and returns when all are done. Each thread takes a block of consecutive parts, the same from
// one call to the next (the caller the first), then helps with the blocks of threads that are
// late; a worker that wakes after the parts are gone is not waited for. When a part throws, the parts not yet
// begun are passed over and the first exception is rethrown here once every thread is out.
// Called from inside a part, it runs its parts on the calling thread alone.
void RunParts(int count, int threads, const std::function<void(int)>& work);

// Runs rows(top, bottom) over [0, height) cut into bands of at least minRows rows, about four per
// thread so that uneven bands even out; on the calling thread alone, as one band, when threads is
// at most 1 or the height holds fewer than two bands.
void RunRowBands(int height, int threads, int minRows, const std::function<void(int, int)>& rows);

} // namespace platform
