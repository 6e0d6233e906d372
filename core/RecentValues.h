#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

namespace quarvel {

// The last values worked out by one function, by the bits of their key (its first `keyBytes`
// bytes; the rest is padding of no fixed value): the formula evaluator writes, reads and works
// out the same few values over and over, and each takes a long double or 113-bit computation.
// Meant to be kept per thread.
template <class Key, class Value, std::size_t keyBytes = sizeof(Key)>
requires std::is_trivially_copyable_v<Key> &&(keyBytes <= sizeof(Key)) class RecentValues {
public:
    template <class Work>
    Value lookUp(const Key& key, Work work) {
        std::array<unsigned char, keyBytes> bits{};
        std::memcpy(bits.data(), &key, keyBytes);
        std::size_t hash = 1469598103934665603ULL;
        for (const unsigned char byte : bits) {
            hash = (hash ^ byte) * 1099511628211ULL;
        }
        Entry& entry = entries_[hash % entries_.size()];
        if (!entry.value || entry.bits != bits) {
            entry.bits = bits;
            entry.value = work(key);
        }
        return *entry.value;
    }

private:
    struct Entry {
        std::array<unsigned char, keyBytes> bits{};
        std::optional<Value> value;
    };
    std::array<Entry, 64> entries_{};
};

} // namespace quarvel
