// Which sums of units the pieces from each length on can make: the table
// that bin completion and exact cover prune by.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "planner/model.h"

namespace vek::planner {

// Which sums of units the pieces from each length on can make, up to the
// longest bar: a fill that no sum of the pieces left can bring within its
// bounds is given up at once. Made anew at a step from the pieces left, from
// the last length whose count changed down.
class Sums {
public:
    // Whether a table of `lengths` rows of `units` is worth its memory.
    static bool fits(std::size_t lengths, long long units) { return lengths * static_cast<double>(units) <= kBits; }

    // A row per length and one for none (the sum 0 alone).
    Sums(std::size_t lengths, long long units)
        : words_(static_cast<std::size_t>(units / 64 + 1)), units_(units), bits_((lengths + 1) * words_, 0)
    {
        row(lengths)[0] = 1;
    }

    // Rows made anew from length `changed` down, the counts of longer lengths
    // being the same as when the rows were made; the word operations it took.
    long long build(const Pieces& p, const std::vector<long long>& need, std::size_t changed)
    {
        const long long units = units_;
        long long ops = 0;
        for (std::size_t i = std::min(changed + 1, p.size()); i-- > 0;) {
            std::uint64_t* to = row(i);
            const std::uint64_t* from = row(i + 1);
            std::copy(from, from + words_, to);
            // 0 to `copies` of the length: added in lots of 1, 2, 4, ... and the rest.
            long long copies = std::min(need[i], units / p.takes[i]);
            for (long long lot = 1; copies > 0; lot *= 2) {
                const long long taken = std::min(lot, copies);
                orShifted(to, to, taken * p.takes[i]);
                copies -= taken;
                ops += static_cast<long long>(words_);
            }
            ops += static_cast<long long>(words_);
        }
        return ops;
    }

    // Whether the pieces from length i on make some sum from lo to hi units.
    bool any(std::size_t i, long long lo, long long hi) const
    {
        lo = std::max<long long>(lo, 0);
        hi = std::min(hi, units_);
        const std::uint64_t* r = row(i);
        for (long long x = lo; x <= hi;) {
            const std::size_t w = static_cast<std::size_t>(x / 64);
            std::uint64_t bits = r[w] >> (x % 64);
            const long long span = std::min<long long>(64 - x % 64, hi - x + 1);
            if (span < 64) bits &= (std::uint64_t{1} << span) - 1;
            if (bits) return true;
            x += span;
        }
        return false;
    }

private:
    static constexpr double kBits = 4e8;  // 50 MB

    std::uint64_t* row(std::size_t i) { return bits_.data() + i * words_; }
    const std::uint64_t* row(std::size_t i) const { return bits_.data() + i * words_; }

    // to |= from << shift, within the row; `to` may be `from`: the words are
    // written from the last, each after the words it reads.
    void orShifted(std::uint64_t* to, const std::uint64_t* from, long long shift) const
    {
        const std::size_t whole = static_cast<std::size_t>(shift / 64);
        const unsigned part = static_cast<unsigned>(shift % 64);
        for (std::size_t w = words_; w-- > whole;) {
            std::uint64_t v = from[w - whole] << part;
            if (part && w > whole) v |= from[w - whole - 1] >> (64 - part);
            to[w] |= v;
        }
    }

    std::size_t words_;
    long long units_;
    std::vector<std::uint64_t> bits_;
};

}  // namespace vek::planner
