// Preloaded into pko by the package test: at exit the process's map of files is copied to
// $PKO_TRACE_DIR/maps.PID, and every font and translation file it opens is listed in
// $PKO_TRACE_DIR/opened.PID. Those are listed as they are opened because they are read or
// freed before the end; the libraries stay mapped to the last.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

// With the folder /tmp/t and process 42, the kind "maps" gives /tmp/t/maps.42. Without the
// variable the name is empty, which Append takes as nothing to do.
std::string TraceFile(const char* kind) {
    const char* folder = std::getenv("PKO_TRACE_DIR");
    if (folder == nullptr) return {};
    return std::string(folder) + "/" + kind + "." + std::to_string(::getpid());
}

void Append(const std::string& file, const std::string& text) {
    // RTLD_NEXT finds the definition after this library's own, so the trace's writing does not go
    // through the `open` below and NoteOpened.
    static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    if (file.empty()) return;
    const int fd = realOpen(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // A write may take only part of the text, so the rest is sent again from where it stopped.
    // Errors end it silently and the traced program runs on.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    ::close(fd);
}

// Only the last suffix counts, so a.pcf.gz is matched by ".gz". That suffix is common elsewhere,
// hence the test for /fonts/ in the path; translations count wherever they lie.
bool IsTracedFile(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return false;
    if (std::strcmp(dot, ".qm") == 0) return true;
    for (const char* suffix : {".ttf", ".otf", ".ttc", ".pfb", ".pfa", ".pcf", ".gz"}) {
        if (strcasecmp(dot, suffix) == 0) return std::strstr(path, "/fonts/") != nullptr;
    }
    return false;
}

// Failed opens are left out, and a file opened twice is listed twice.
void NoteOpened(const char* path, int fd) {
    if (fd >= 0 && path != nullptr && IsTracedFile(path)) {
        Append(TraceFile("opened"), std::string(path) + "\n");
    }
}

mode_t ModeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// Runs on a normal exit, but not after _exit or a fatal signal.
__attribute__((destructor)) void CopyMaps() {
    static const auto realOpen = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    const int fd = realOpen("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string maps;
    char buffer[65536];
    // One read may return only part of the map, so reading goes on until nothing more comes.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        maps.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    Append(TraceFile("maps"), maps);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    // The real function is looked up once, at the first call, and kept.
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(path, flags, mode);
    NoteOpened(path, fd);
    return fd;
}

int open64(const char* path, int flags, ...) {
    // This is a symbol of its own, so a wrapper for `open` alone would miss its callers.
    static const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(path, flags, mode);
    NoteOpened(path, fd);
    return fd;
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, "openat"));
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeOf(flags, arguments);
    va_end(arguments);
    const int fd = real(folder, path, flags, mode);
    // The path is judged and listed as passed, without the folder a relative one starts from.
    NoteOpened(path, fd);
    return fd;
}

// What fortified callers call instead, when they pass no mode.
int __open_2(const char* path, int flags) { return open(path, flags); }
// Going through the wrappers gets these opens listed as well.
int __open64_2(const char* path, int flags) { return open64(path, flags); }

}  // extern "C"
