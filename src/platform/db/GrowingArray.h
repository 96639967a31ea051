#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

namespace db {

// The memory of one segment of a GrowingArray: a large one is mapped on its own, in huge pages
// where the system offers them, so that a long list's columns take few page faults and stay out
// of the heap, where libpq makes each part of a list and frees it again.
struct SegmentMemory {
    static void* allocate(size_t bytes);
    static void release(void* memory, size_t bytes);
    // The bytes of the segments mapped on their own, which the heap's figures leave out.
    static size_t mappedBytes();
};

// An array of plain values kept in segments, each twice the size of the one before, so that it
// grows without moving what it holds: a list of a million rows is read in part by part without
// copying the rows before or touching their memory again, and an element is still found from its
// index in a few steps. A run of elements can be kept whole within one segment, as the bytes of a
// text are; the room a run leaves unused at a segment's end is skipped, not filled. Indexes stay
// below 2^32.
template <typename T, int FirstSegmentBits> class GrowingArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t MaxSize = size_t(1) << 32;

    GrowingArray() = default;
    GrowingArray(GrowingArray&& other) noexcept { *this = std::move(other); }
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        if (this != &other) {
            release();
            segments_ = std::exchange(other.segments_, {});
            size_ = std::exchange(other.size_, 0);
            free_ = std::exchange(other.free_, nullptr);
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    ~GrowingArray() { release(); }

    // The index after the last element (and after any room skipped by runs).
    size_t size() const { return size_; }
    const T& operator[](size_t i) const { return *slot(i); }
    T& operator[](size_t i) { return *slot(i); }

    void push_back(T value) {
        if (free_ == end_) {
            allocate(segmentOf(size_));
            placeEnd(size_);
        }
        *free_++ = value;
        ++size_;
    }

    // Keeps n elements next to each other and returns the index of the first; a run that does not
    // fit into the rest of the last segment starts the next segment that holds it. Nothing when
    // the run would end beyond MaxSize.
    std::optional<size_t> appendRun(const T* values, size_t n) {
        if (n == 0)
            return size_;
        if (n > MaxSize - size_)
            return std::nullopt;
        size_t at = size_;
        int segment = segmentOf(at);
        while (at + n > start(segment + 1))
            at = start(++segment);
        if (at + n > MaxSize)
            return std::nullopt;
        allocate(segment);
        std::copy_n(values, n, slot(at));
        placeEnd(at + n);
        return at;
    }
    // The run of elements starting at index i; i must hold an element.
    const T* run(size_t i) const { return slot(i); }

    // Moves every element after i down by one; for arrays without runs.
    void erase(size_t i) {
        for (int segment = segmentOf(i);; ++segment) {
            T* values = segments_[size_t(segment)];
            const size_t end = std::min(start(segment + 1), size_);
            std::move(values + (i - start(segment)) + 1, values + (end - start(segment)),
                      values + (i - start(segment)));
            if (end == size_)
                break;
            // The next segment's first element closes the gap at this one's end.
            values[end - 1 - start(segment)] = segments_[size_t(segment) + 1][0];
            i = end;
        }
        placeEnd(size_ - 1);
    }

private:
    static int segmentOf(size_t i) { return int(std::bit_width((i >> FirstSegmentBits) + 1)) - 1; }
    static size_t start(int segment) { return ((size_t(1) << segment) - 1) << FirstSegmentBits; }
    static size_t bytesOf(int segment) { return sizeof(T) << (FirstSegmentBits + segment); }

    T* slot(size_t i) const {
        const int segment = segmentOf(i);
        return segments_[size_t(segment)] + (i - start(segment));
    }
    void allocate(int segment) {
        // Not filled: memory that is written first is never touched twice.
        if (!segments_[size_t(segment)])
            segments_[size_t(segment)] = static_cast<T*>(SegmentMemory::allocate(bytesOf(segment)));
    }
    void release() {
        for (size_t segment = 0; segment < segments_.size(); ++segment)
            if (segments_[segment])
                SegmentMemory::release(segments_[segment], bytesOf(int(segment)));
    }
    // The end moved to `end`; the room left in its segment is where the next element goes.
    void placeEnd(size_t end) {
        size_ = end;
        const int segment = segmentOf(end);
        T* values = segments_[size_t(segment)];
        free_ = values ? values + (end - start(segment)) : nullptr;
        end_ = values ? values + (start(segment + 1) - start(segment)) : nullptr;
    }

    // Enough for every index below MaxSize.
    std::array<T*, 33 - FirstSegmentBits> segments_{};
    size_t size_ = 0;
    T* free_ = nullptr;
    T* end_ = nullptr;
};

// A GrowingArray whose last elements, as long as they repeat one value, are kept once: a column
// that holds the same value, or Null, in every row takes no room for its rows.
template <typename T, int FirstSegmentBits> class TailRunArray {
public:
    size_t size() const { return stored_.size() + runLength_; }
    T operator[](size_t i) const { return i < stored_.size() ? stored_[i] : run_; }
    // The last element; the array must not be empty.
    T back() const { return runLength_ > 0 ? run_ : stored_[stored_.size() - 1]; }

    void push_back(T value) {
        if (runLength_ > 0 && !(value == run_))
            storeRun();
        run_ = value;
        ++runLength_;
    }
    void set(size_t i, T value) {
        if (i >= stored_.size() && value == run_)
            return;
        if (i >= stored_.size())
            storeRun();
        stored_[i] = value;
    }
    void erase(size_t i) {
        if (i < stored_.size())
            stored_.erase(i);
        else
            --runLength_;
    }

private:
    void storeRun() {
        for (; runLength_ > 0; --runLength_)
            stored_.push_back(run_);
    }

    GrowingArray<T, FirstSegmentBits> stored_;
    T run_{};
    size_t runLength_ = 0;
};

} // namespace db
