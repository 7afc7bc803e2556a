# cmake -DGAME_DIR=<game/> -DOUT=<header> -P game_classes.cmake
#
# Writes the header the scene coverage test compares the scenes against: the short name of every
# class or struct under GAME_DIR's headers that can sit on an object, so a class added to game/
# joins the comparison without anyone listing it. It reads declarations, not types: a class counts
# when one of its bases is an engine component kind or a game template that makes one, or another
# class of the list, followed through any depth. Records, enums and plain helpers derive from
# none of these and stay out.

# Engine kinds a game class can be (a state behaviour or an image is attached like a component),
# and the game templates whose base is a template parameter, which the walk cannot follow.
cmake_minimum_required(VERSION 3.25)

set(_roots Script Component StateBehaviour Image Singleton SingletonThrough Wallet RewardedPlacement)

file(GLOB_RECURSE _headers ${GAME_DIR}/*.h)
list(SORT _headers)
set(_names "")
foreach(_header IN LISTS _headers)
  file(READ ${_header} _text)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _text "${_text}")
  string(REGEX REPLACE "//[^\n]*" "" _text "${_text}")
  # "enum class E : int {" is no class.
  string(REGEX REPLACE "enum[ \t\r\n]+(class|struct)" "enum" _text "${_text}")
  # A template's parameter list holds "class T" too; only a name followed by a base list matches.
  string(REGEX MATCHALL
         "(^|[^A-Za-z_0-9])(class|struct)[ \t\r\n]+[A-Za-z_][A-Za-z_0-9]*[ \t\r\n]*(final[ \t\r\n]*)?:[^:{;][^{;]*[{]"
         _decls "${_text}")
  foreach(_decl IN LISTS _decls)
    # REGEX REPLACE would apply a "^" again after each match; captures take just the one.
    string(REGEX MATCH "(class|struct)[ \t\r\n]+([A-Za-z_][A-Za-z_0-9]*)[^:]*:([^{]*)" _parts "${_decl}")
    set(_name ${CMAKE_MATCH_2})
    set(_bases "${CMAKE_MATCH_3}")
    # Template arguments are no bases: drop them innermost first.
    while(_bases MATCHES "<[^<>]*>")
      string(REGEX REPLACE "<[^<>]*>" "" _bases "${_bases}")
    endwhile()
    string(REPLACE "," ";" _bases "${_bases}")
    set(_base_names "")
    foreach(_base IN LISTS _bases)
      string(REGEX REPLACE "(public|protected|private|virtual)[ \t\r\n]" "" _base "${_base}")
      string(STRIP "${_base}" _base)
      # Short names on both sides, as the test sees types: "chaser::ChaserBrain" is "ChaserBrain".
      string(REGEX MATCH "[A-Za-z_0-9]*$" _base "${_base}")
      list(APPEND _base_names ${_base})
    endforeach()
    list(APPEND _names ${_name})
    set(_bases_of_${_name} ${_bases_of_${_name}} ${_base_names})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _names)

# Grow the set until no class joins: a class is in once any base is a root or already in.
set(_in ${_roots})
set(_grew TRUE)
while(_grew)
  set(_grew FALSE)
  foreach(_name IN LISTS _names)
    if(NOT _name IN_LIST _in)
      foreach(_base IN LISTS _bases_of_${_name})
        if(_base IN_LIST _in)
          list(APPEND _in ${_name})
          set(_grew TRUE)
          break()
        endif()
      endforeach()
    endif()
  endforeach()
endwhile()

set(_classes "")
foreach(_name IN LISTS _names)
  if(_name IN_LIST _in)
    list(APPEND _classes ${_name})
  endif()
endforeach()
list(SORT _classes)
list(LENGTH _classes _count)

set(_out "// Generated from the game's headers by tests/scenes/game_classes.cmake; do not edit.\n")
string(APPEND _out "#pragma once\n\n#include <array>\n#include <string_view>\n\n")
string(APPEND _out "namespace coverage {\n\ninline constexpr std::array<std::string_view, ${_count}> kGameClasses = {\n")
foreach(_class IN LISTS _classes)
  string(APPEND _out "    \"${_class}\",\n")
endforeach()
string(APPEND _out "};\n\n}  // namespace coverage\n")

# Left alone when unchanged, so the test is not rebuilt for a header edit that names no class.
set(_old "")
if(EXISTS ${OUT})
  file(READ ${OUT} _old)
endif()
if(NOT _old STREQUAL _out)
  file(WRITE ${OUT} "${_out}")
endif()
