/*
 * Runs a short Python script on the table through a shell pipe and returns all that it prints.
 */
#include "dbfread.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace pko::test {

std::string ReadWithDbfread(const std::filesystem::path& table, int& status) {
    const std::string command = R"(/usr/bin/python3 -c '
import sys, dbfread
t = dbfread.DBF(sys.argv[1], encoding="cp866", recfactory=list)
out = [str(len(t)), "|".join(t.field_names)] + [r[0][1] for r in t]
sys.stdout.buffer.write("\n".join(out).encode("utf-8"))
' ")" + table.string() + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    char block[4096];
    for (std::size_t got; (got = fread(block, 1, sizeof block, pipe.get())) > 0;) {
        output.append(block, got);
    }
    // release() keeps the deleter from closing the pipe a second time; closing it by hand is what
    // yields the status.
    status = pclose(pipe.release());
    return output;
}

}  // namespace pko::test
