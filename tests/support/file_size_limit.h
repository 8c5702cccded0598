#pragma once

#include <cstdint>
#include <functional>

namespace pko::test {

// Runs `write` with this process's files limited to `bytes`, as a disk that fills up would
// limit them: a write past the limit fails with EFBIG instead of killing the process. The
// former limit and signal action are back when it returns. False, without running `write`,
// when the limit cannot be set.
bool RunWithFileSizeLimit(std::uint64_t bytes, const std::function<void()>& write);

}  // namespace pko::test
