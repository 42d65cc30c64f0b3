#pragma once
// An array with its own lower bound that may be unallocated, for the model's 1-based lists and
// the routines that keep or drop bounds (ReDim, ReDim Preserve, Erase).
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class VbArray {
public:
    VbArray() = default;
    VbArray(int64_t lower, int64_t upper) { ReDim(lower, upper); }

    bool IsAllocated() const { return allocated_; }
    int64_t Lower() const { return lower_; }
    // Upper bound; Lower() - 1 when unallocated so that loops from Lower() to Upper() run zero times.
    int64_t Upper() const { return allocated_ ? lower_ + static_cast<int64_t>(data_.size()) - 1 : lower_ - 1; }
    int64_t Count() const { return allocated_ ? static_cast<int64_t>(data_.size()) : 0; }

    // Fresh contents (default values) over lower..upper.
    void ReDim(int64_t lower, int64_t upper)
    {
        data_.assign(upper >= lower ? static_cast<size_t>(upper - lower + 1) : 0, T{});
        lower_ = lower;
        allocated_ = upper >= lower;
    }
    // Keeps the lower bound and the contents that still fit; an unallocated array takes `lower`.
    void ReDimPreserve(int64_t upper, int64_t lowerIfUnallocated = 1)
    {
        if (!allocated_)
            lower_ = lowerIfUnallocated;
        data_.resize(upper >= lower_ ? static_cast<size_t>(upper - lower_ + 1) : 0);
        allocated_ = upper >= lower_;
    }
    void Erase()
    {
        data_.clear();
        allocated_ = false;
        lower_ = 0;
    }

    bool InRange(int64_t i) const { return allocated_ && i >= lower_ && i <= Upper(); }
    T& operator[](int64_t i)
    {
        assert(InRange(i));
        return data_[static_cast<size_t>(i - lower_)];
    }
    const T& operator[](int64_t i) const
    {
        assert(InRange(i));
        return data_[static_cast<size_t>(i - lower_)];
    }
    // The element, or a default value outside the bounds.
    T Value(int64_t i) const { return InRange(i) ? data_[static_cast<size_t>(i - lower_)] : T{}; }

    std::vector<T>& Data() { return data_; }
    const std::vector<T>& Data() const { return data_; }

    bool operator==(const VbArray& o) const
    {
        return allocated_ == o.allocated_ && (!allocated_ || (lower_ == o.lower_ && data_ == o.data_));
    }

private:
    std::vector<T> data_;
    int64_t lower_ = 0;
    bool allocated_ = false;
};
