/*
 * Shortens a mangled type name to what follows its last "::", keeping the mangled text when it
 * cannot be demangled.
 */
#include "common/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace sc {

std::string SingletonObjectName(const char* mangledTypeName) {
    int status = 0;
    // The demangler allocates with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledTypeName;
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace sc
