#pragma once

#include <dlfcn.h>

namespace pko {

// Looks `name` up in a library opened with dlopen, as the function pointer type `function`
// has. False when the library lacks it: an older or a foreign build of the library.
template <typename Function>
bool ResolveFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace pko
