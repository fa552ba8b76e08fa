# SPDX-License-Identifier: MIT
# A path written into an installed file, in that file's own syntax, so that the file's
# reader takes back the exact path. Included by the install steps that write such files.

# roff text (the manual page), also inside a quoted macro argument: each character that
# roff reads otherwise, or draws as another glyph (a hyphen, a curly quote), is named, and
# a blank is one that no line break or adjustment touches. A control character at the
# start of a line is made text with \&.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  foreach(pair "\"|\\(dq" "-|\\-" "'|\\(aq" "`|\\(ga" "^|\\(ha" "~|\\(ti" " |\\ ")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  if(text MATCHES "^[.']")
    string(PREPEND text "\\&")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A pkg-config variable's value: the file's parser takes # for a comment unless escaped;
# every other character, blanks and quotes among them, is kept as it is.
function(pkgconfig_value out text)
  string(REPLACE "#" "\\#" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One argument of a Cflags or Libs line, which pkg-config splits as a shell splits words
# (blanks separate, quotes group, a backslash escapes), after its own # escape.
function(pkgconfig_argument out text)
  string(REGEX REPLACE "([\\\\ \t\"'#])" "\\\\\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The folders of the pkg-config file, for an install into prefix with GNUInstallDirs'
# libdir and includedir (each under prefix unless absolute): pc_PREFIX, pc_LIBDIR and
# pc_INCLUDEDIR, its variables, and pc_LIBDIR_ARGUMENT and pc_INCLUDEDIR_ARGUMENT, the
# folders as the flags name them. A flag names its folder through the variable where the
# path needs no escape there, so that --define-variable=prefix=... moves it; otherwise it
# holds the path, escaped as one argument.
function(pkgconfig_folders prefix libdir includedir)
  pkgconfig_value(value "${prefix}")
  set(pc_PREFIX "${value}" PARENT_SCOPE)
  foreach(dir LIBDIR INCLUDEDIR)
    string(TOLOWER ${dir} name)
    set(folder "${${name}}")
    pkgconfig_value(value "${folder}")
    if(IS_ABSOLUTE "${folder}")
      set(full "${folder}")
    else()
      set(full "${prefix}/${folder}")
      set(value "\${prefix}/${value}")
    endif()
    set(pc_${dir} "${value}" PARENT_SCOPE)
    pkgconfig_argument(argument "${full}")
    if(argument STREQUAL full)
      set(argument "\${${name}}")
    endif()
    set(pc_${dir}_ARGUMENT "${argument}" PARENT_SCOPE)
  endforeach()
endfunction()
