/* chain_merge.cpp - a write's change to a chain of result buffers made again in another state
 * of the chain: both states are compared with the chain the write found (longest common
 * item sequence), and the changes of both are made where they touch different items. */
#include <algorithm>
#include <memory>
#include <vector>

#include "ed_chain_merge.h"

namespace {

/* Longer chains are not compared (the table of common lengths grows with the product). */
const size_t kMostItemsCompared = 1u << 22;

struct ReleaseChainItem {
    void operator()(resbuf* item) const { acutRelRb(item); }
};
typedef std::unique_ptr<resbuf, ReleaseChainItem> ChainItem;

/* Each item of a chain as a copy of its own (not linked), so that items compare alone;
 * false when memory runs out. */
bool chainItems(const resbuf* chain, std::vector<ChainItem>& items) {
    for (const resbuf* each = chain; each != nullptr; each = each->rbnext) {
        items.emplace_back(acutCopyRb(each));
        if (!items.back())
            return false;
        items.back()->rbnext = nullptr;
    }
    return true;
}

bool sameItem(const ChainItem& a, const ChainItem& b) {
    return acutRbListsEqual(a.get(), b.get());
}

/* Base's items [from, to) replaced by the other chain's items [with, withEnd). */
struct Hunk {
    size_t from, to;
    size_t with, withEnd;
    bool theirs; // a hunk of the write's change
    bool empty() const { return from == to; }
};

/* The changes that make other out of base, from a longest common item sequence of both. */
void chainHunks(const std::vector<ChainItem>& base, const std::vector<ChainItem>& other,
                bool theirs, std::vector<Hunk>& out) {
    const size_t n = base.size(), m = other.size();
    // common[i][j]: the longest common sequence of base from i and other from j.
    std::vector<unsigned> common((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[at(i, j)] = sameItem(base[i], other[j])
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
    size_t i = 0, j = 0, hunkBase = 0, hunkOther = 0;
    const auto close = [&](size_t baseEnd, size_t otherEnd) {
        if (baseEnd != hunkBase || otherEnd != hunkOther)
            out.push_back({hunkBase, baseEnd, hunkOther, otherEnd, theirs});
    };
    while (i < n && j < m) {
        if (sameItem(base[i], other[j])) { // a common item is always part of a longest sequence
            close(i, j);
            hunkBase = ++i;
            hunkOther = ++j;
        } else if (common[at(i + 1, j)] >= common[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    close(n, m);
}

/* Whether a hunk touches the items a run of hunks [low, high) changes: it overlaps them, is
 * put in strictly inside them, or both put items in at one place. */
bool hunkTouches(size_t low, size_t high, const Hunk& hunk) {
    if (low == high && hunk.empty())
        return hunk.from == low;
    if (low == high)
        return hunk.from < low && low < hunk.to;
    if (hunk.empty())
        return low < hunk.from && hunk.from < high;
    return hunk.from < high && low < hunk.to;
}

} // namespace

namespace hosted {

resbuf* mergeChains(const resbuf* base, const resbuf* ours, const resbuf* theirs, bool* merged) {
    *merged = false;
    std::vector<ChainItem> baseItems, ourItems, theirItems;
    if (!chainItems(base, baseItems) || !chainItems(ours, ourItems) ||
        !chainItems(theirs, theirItems))
        return nullptr;
    const size_t n = baseItems.size() + 1;
    if (n * (ourItems.size() + 1) > kMostItemsCompared ||
        n * (theirItems.size() + 1) > kMostItemsCompared)
        return nullptr;
    std::vector<Hunk> all;
    chainHunks(baseItems, ourItems, false, all);
    chainHunks(baseItems, theirItems, true, all);
    // By place in base; at one place, what is put in before what replaces base's items.
    std::stable_sort(all.begin(), all.end(), [](const Hunk& a, const Hunk& b) {
        return a.from != b.from ? a.from < b.from : a.empty() && !b.empty();
    });
    std::vector<const resbuf*> result;
    const auto put = [&result](const std::vector<ChainItem>& items, size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            result.push_back(items[k].get());
    };
    size_t copied = 0; // base's items up to here are in the result or replaced
    for (size_t first = 0; first < all.size();) {
        // A run of hunks that touch each other; where both chains changed it, theirs holds.
        size_t low = all[first].from, high = all[first].to, last = first + 1;
        bool mixed = false;
        while (last < all.size() && hunkTouches(low, high, all[last])) {
            high = std::max(high, all[last].to);
            mixed = mixed || all[last].theirs != all[first].theirs;
            ++last;
        }
        put(baseItems, copied, low);
        copied = low;
        for (size_t k = first; k < last; ++k) {
            const Hunk& hunk = all[k];
            if (mixed && !hunk.theirs)
                continue;
            put(baseItems, copied, hunk.from);
            put(hunk.theirs ? theirItems : ourItems, hunk.with, hunk.withEnd);
            copied = hunk.to;
        }
        put(baseItems, copied, high);
        copied = high;
        first = last;
    }
    put(baseItems, copied, baseItems.size());
    resbuf* chain = nullptr;
    resbuf** tail = &chain;
    for (const resbuf* item : result) {
        resbuf* copy = acutCopyRb(item);
        if (copy == nullptr) {
            acutRelRb(chain);
            return nullptr;
        }
        *tail = copy;
        tail = &copy->rbnext;
    }
    *merged = true;
    return chain;
}

} // namespace hosted
