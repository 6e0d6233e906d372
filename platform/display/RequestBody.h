#pragma once

#include <cstddef>
#include <string_view>

namespace quarvel::display {

// A request body, kept in memory pages of its own up to a limit. The allocator would keep a large
// freed buffer resident in the arena of the worker thread that read it (one per worker, so tens of
// MiB each); these pages go back to the system as soon as the body is dropped, and at once when
// it passes the limit: a refused body is not kept at all.
class RequestBody {
public:
    explicit RequestBody(std::size_t limit) : limit_(limit) {}
    ~RequestBody();
    RequestBody(const RequestBody&) = delete;
    RequestBody& operator=(const RequestBody&) = delete;

    // Appends, or drops everything and returns false when the body would pass the limit (then
    // overLimit()) or no memory can be had.
    bool append(const char* data, std::size_t size);
    std::string_view view() const { return {pages_, size_}; }
    bool overLimit() const { return overLimit_; }

private:
    bool reserve(std::size_t wanted);
    void release();

    std::size_t limit_;
    char* pages_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    bool overLimit_ = false;
};

} // namespace quarvel::display
