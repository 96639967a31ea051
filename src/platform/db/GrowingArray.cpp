#include "GrowingArray.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace db {

namespace {

// From this size on a segment is mapped on its own, on the bounds of the huge pages.
constexpr size_t MappedBytes = size_t(2) << 20;

// Lists are read on worker threads.
std::atomic<size_t> mappedTotal{0};

} // namespace

void* SegmentMemory::allocate(size_t bytes) {
    if (bytes < MappedBytes) {
        if (void* memory = std::malloc(bytes))
            return memory;
        throw std::bad_alloc();
    }
    // One huge page more than asked for, its ends given back so that the segment starts on a
    // huge page's bound (sizes from MappedBytes on are multiples of it).
    const size_t mapped = bytes + MappedBytes;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    auto* const first = static_cast<char*>(memory);
    auto* const aligned =
        first + (MappedBytes - reinterpret_cast<uintptr_t>(first) % MappedBytes) % MappedBytes;
    if (aligned > first)
        munmap(first, size_t(aligned - first));
    if (first + mapped > aligned + bytes)
        munmap(aligned + bytes, size_t(first + mapped - (aligned + bytes)));
#ifdef MADV_HUGEPAGE
    madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
    mappedTotal += bytes;
    return aligned;
}

void SegmentMemory::release(void* memory, size_t bytes) {
    if (bytes < MappedBytes)
        std::free(memory);
    else if (munmap(memory, bytes) == 0)
        mappedTotal -= bytes;
}

size_t SegmentMemory::mappedBytes() {
    return mappedTotal;
}

} // namespace db
