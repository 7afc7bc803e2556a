#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

// Readable name of a type as the compiler spells it ("Tessaline::ObjectPooler").
std::string demangled_name(const std::type_info& type);

// The type's name without namespaces or template arguments' namespaces stripped from the
// outer name: "Brask::Player::HealthManager" -> "HealthManager".
std::string short_type_name(const std::type_info& type);

template <class T>
const std::string& short_type_name() {
    static const std::string name = short_type_name(typeid(T));
    return name;
}

}  // namespace engine
