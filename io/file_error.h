#pragma once

#include <string>

namespace pko {

// The failure of a reader given something other than a regular file (a FIFO, a device, a
// socket); beyond every errno.
inline constexpr int kNotRegularFile = 0x10000;

// Why a file operation failed, in Russian (UTF-8), for a message that also names the file:
// our own words for the failures a user meets, the system's text for the rest.
std::string FileErrorText(int errorNumber);

}  // namespace pko
