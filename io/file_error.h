#pragma once

#include <string>

namespace pko {

// The failure of a reader given something other than a regular file (a FIFO, a device, a
// socket); beyond every errno.
inline constexpr int kNotRegularFile = 0x10000;
// The failure of a reader given a file larger than anything of its kind can be; refused
// before it is read.
inline constexpr int kFileTooLarge = 0x10001;

// Why a file operation failed, in Russian (UTF-8), for a message that also names the file.
// The one table of reasons: every message of the program that shows a system failure takes
// its words from here, so no English text of the system ever appears inside a Russian
// sentence. An errno it does not know reads as a numbered system failure.
std::string FileErrorText(int errorNumber);

}  // namespace pko
