/*
 * Collects a request body in anonymous memory pages mapped outside the heap. Each append checks
 * the limit, grows the mapping through reserve() and copies the bytes behind those already held.
 * When the limit or the memory runs out, the mapping is dropped, so view() is then empty. Growth
 * may move the pages, so a view taken earlier must not outlive the next append.
 */
#include "platform/display/RequestBody.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace quarvel::display {
namespace {

constexpr std::size_t kFirstCapacity = 64 * 1024;

} // namespace

RequestBody::~RequestBody() {
    release();
}

void RequestBody::release() {
    if (pages_ != nullptr) {
        ::munmap(pages_, capacity_);
    }
    pages_ = nullptr;
    capacity_ = 0;
    size_ = 0;
}

bool RequestBody::reserve(std::size_t wanted) {
    if (wanted <= capacity_) {
        return true;
    }
    // Doubling, so a body of n bytes is moved O(log n) times; never past the limit.
    const std::size_t doubled = capacity_ > limit_ / 2 ? limit_ : capacity_ * 2;
    const std::size_t capacity = std::min(std::max({wanted, kFirstCapacity, doubled}), limit_);
    void* grown = pages_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                    : ::mremap(pages_, capacity_, capacity, MREMAP_MAYMOVE);
    // A failed mremap leaves the old mapping as it was, so the members still describe it and
    // append() can release it.
    if (grown == MAP_FAILED) {
        return false;
    }
    pages_ = static_cast<char*>(grown);
    capacity_ = capacity;
    return true;
}

bool RequestBody::append(const char* data, std::size_t size) {
    // Subtracting avoids overflow in size_ + size: with a limit of 100 and 60 held, 40 more fit
    // and 41 are refused.
    if (size > limit_ - std::min(size_, limit_)) {
        overLimit_ = true;
        release();
        return false;
    }
    if (size == 0) {
        return true;
    }
    if (!reserve(size_ + size)) {
        release();
        return false;
    }
    std::memcpy(pages_ + size_, data, size);
    size_ += size;
    return true;
}

} // namespace quarvel::display
