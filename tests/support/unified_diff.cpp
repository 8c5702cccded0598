#include "unified_diff.h"

#include <algorithm>
#include <sstream>

namespace pko::test {
namespace {

enum class Kind { kKept, kRemoved, kAdded };

struct Step {
    Kind kind;
    std::size_t expectedLine;  // 0-based; for an added line, where it goes in `expected`
    std::size_t actualLine;
};

// The edit script of a longest common subsequence. The common head and tail are taken off
// first, so the quadratic table covers only the part that changed.
std::vector<Step> EditScript(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t n = a.size() - head - tail;
    const std::size_t m = b.size() - head - tail;
    // common[i][j]: the longest common subsequence of a's and b's middles from i and j on.
    std::vector<std::size_t> common((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = a[head + i] == b[head + j]
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::vector<Step> steps;
    for (std::size_t k = 0; k < head; ++k) steps.push_back({Kind::kKept, k, k});
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            steps.push_back({Kind::kKept, head + i++, head + j++});
        } else if (i < n && (j == m || common[at(i + 1, j)] >= common[at(i, j + 1)])) {
            steps.push_back({Kind::kRemoved, head + i++, head + j});  // as diff: removed first
        } else {
            steps.push_back({Kind::kAdded, head + i, head + j++});
        }
    }
    for (std::size_t k = 0; k < tail; ++k) {
        steps.push_back({Kind::kKept, head + n + k, head + m + k});
    }
    return steps;
}

// "a,b" of a hunk header: the first line, 1-based (the line before it when the range is
// empty), and the count, left out when it is one.
std::string Range(std::size_t first, std::size_t count) {
    if (count == 1) return std::to_string(first + 1);
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const std::vector<std::string>& expected,
                        const std::vector<std::string>& actual, std::size_t context) {
    const std::vector<Step> steps = EditScript(expected, actual);
    std::ostringstream out;
    std::size_t k = 0;
    while (k < steps.size()) {
        while (k < steps.size() && steps[k].kind == Kind::kKept) ++k;
        if (k == steps.size()) break;
        // A hunk runs from `context` lines before this change to `context` lines after the
        // last change that lies within 2 * context kept lines of the one before it.
        const std::size_t begin = k - std::min(k, context);
        std::size_t end = k;
        for (std::size_t kept = 0; end < steps.size() && kept <= 2 * context; ++end) {
            kept = steps[end].kind == Kind::kKept ? kept + 1 : 0;
        }
        while (end > k && steps[end - 1].kind == Kind::kKept) --end;
        end = std::min(steps.size(), end + context);

        std::size_t removed = 0;
        std::size_t added = 0;
        for (std::size_t s = begin; s < end; ++s) {
            if (steps[s].kind != Kind::kAdded) ++removed;
            if (steps[s].kind != Kind::kRemoved) ++added;
        }
        out << "@@ -" << Range(steps[begin].expectedLine, removed) << " +"
            << Range(steps[begin].actualLine, added) << " @@\n";
        for (std::size_t s = begin; s < end; ++s) {
            switch (steps[s].kind) {
                case Kind::kKept:
                    out << ' ' << expected[steps[s].expectedLine];
                    break;
                case Kind::kRemoved:
                    out << '-' << expected[steps[s].expectedLine];
                    break;
                case Kind::kAdded:
                    out << '+' << actual[steps[s].actualLine];
                    break;
            }
            out << '\n';
        }
        k = end;
    }
    return out.str();
}

}  // namespace pko::test
