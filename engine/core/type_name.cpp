/*
 * Produces readable type names, falling back to the mangled spelling when demangling fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string demangled_name(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so the buffer has to be released with free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return (status == 0 && raw) ? std::string(raw.get()) : std::string(type.name());
}

std::string short_type_name(const std::type_info& type) {
    const std::string full = demangled_name(type);
    // Cut at the last "::" outside template brackets.
    int depth = 0;
    // Stays 0 for an unqualified name, which is then returned whole; "a::Pool<b::Item>" is cut to
    // "Pool<b::Item>".
    std::size_t cut = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            cut = i + 2;
            ++i;
        }
    }
    return full.substr(cut);
}

}  // namespace engine
