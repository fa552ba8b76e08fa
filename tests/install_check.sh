#!/bin/sh
# SPDX-License-Identifier: MIT
# make install and make uninstall (the Makefile's targets and scripts/install.sh) as a user
# meets them: two prefixes, one with a blank in it, each uninstalled on its own; one under
# DESTDIR; a manifest with CR LF line ends refused and kept, with nothing removed; places
# that a manifest cannot hold refused before anything is written, and every other held
# exactly; prefixes with the shell's and make's own characters passed through make as they
# are; a failed install undone; every place that an installed file names written in that
# file's own syntax.
#   install_check.sh SOURCE_DIR BUILD_DIR WORK_DIR [EXE]   (EXE: the suffix of a program's file)
set -u
source=$1 build=$2 work=$3 exe=${4-}
script=$source/scripts/install.sh
unset DESTDIR
rm -rf "$work"
mkdir -p "$work"
spaced="$work/my tools" plain="$work/plain"
fail() { echo "FAILED: $*"; exit 1; }
for tool in man col pkg-config; do
  command -v $tool >/dev/null || fail "$tool is not installed"
done
# The line of the manual page installed in $1 that names the README, as man shows it.
shown_readme() {
  MANWIDTH=10000 LC_ALL=C.UTF-8 man -l "$1/share/man/man1/springrate.1" 2>/dev/null |
    col -bx | grep -F /README
}
for prefix in "$spaced" "$plain"; do
  "$script" install "$build" "$prefix" >/dev/null || fail "install to $prefix"
  [ -x "$prefix/bin/springrate$exe" ] && [ -f "$prefix/include/valueio/valueio.h" ] ||
    fail "the install to $prefix lacks its files"
  # The manual page names the README that this install put beside it.
  shown_readme "$prefix" | grep -qF " $prefix/share/doc/springrate/README, " &&
    [ -f "$prefix/share/doc/springrate/README" ] ||
    fail "the manual page in $prefix names $(shown_readme "$prefix")"
done
# Each installed file that names a place holds it in its own syntax, read back by its own
# reader: the manual page by man, valueio.pc by pkg-config (its prefix variable, and the
# arguments of its flags as CMake's FindPkgConfig splits them; FindPkgConfig splits a
# variable too, so the prefix is read from pkg-config itself), and the CMake package by a
# CMake project. No ";" here: CMake would take it for a list's separator.
reader="$work/reader"
mkdir -p "$reader"
cat > "$reader/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.16)
project(reader NONE)
find_package(PkgConfig REQUIRED)
pkg_check_modules(pc REQUIRED valueio)
find_package(valueio REQUIRED CONFIG)
get_target_property(include_dirs valueio::valueio INTERFACE_INCLUDE_DIRECTORIES)
file(WRITE ${CMAKE_BINARY_DIR}/read
  "${pc_INCLUDE_DIRS}|${pc_LIBRARY_DIRS}|${pc_LIBRARIES}|${include_dirs}")
END
for name in 'q"uote' "it's" 'two  blanks' 'd$ollar $HOME' 'hash#not a comment' \
  '-dash/.dot' "'quote/.dot" '~t^i`lde'; do
  prefix="$work/paths/$name"
  "$script" install "$build" "$prefix" >/dev/null || fail "install to $prefix"
  shown_readme "$prefix" | grep -qF " $prefix/share/doc/springrate/README, " ||
    fail "man shows the README of $prefix as: $(shown_readme "$prefix")"
  pc_dir=$(dirname "$(find "$prefix" -name valueio.pc)")
  libdir=$(dirname "$pc_dir")
  ( export PKG_CONFIG_LIBDIR="$pc_dir" PKG_CONFIG_PATH= &&
    [ "$(pkg-config --variable=prefix valueio)" = "$prefix" ] &&
    [ "$(pkg-config --variable=includedir valueio)" = "$prefix/include" ] &&
    "${CMAKE:-cmake}" -S "$reader" -B "$reader/build" -Dvalueio_DIR="$libdir/cmake/valueio" \
      >/dev/null ) || fail "pkg-config or CMake cannot read the files installed in $prefix"
  [ "$(cat "$reader/build/read")" = "$prefix/include|$libdir|valueio|$prefix/include" ] ||
    fail "read from the files installed in $prefix: $(cat "$reader/build/read")"
  rm -rf "$reader/build"
  "$script" uninstall "$build" "$prefix" >/dev/null || fail "uninstall from $prefix"
done

# With DESTDIR the files go to DESTDIR followed by the prefix, and come out of there again.
stage="$work/stage"
DESTDIR=$stage "$script" install "$build" /opt/springrate >/dev/null || fail "install to $stage"
[ -x "$stage/opt/springrate/bin/springrate$exe" ] || fail "the install to $stage lacks its files"
DESTDIR=$stage "$script" uninstall "$build" /opt/springrate >/dev/null || fail "uninstall from $stage"
[ -z "$(find "$stage" -type f)" ] || fail "uninstalling left in $stage: $(find "$stage" -type f)"
"$script" uninstall "$build" "$spaced" >/dev/null || fail "uninstall from $spaced"
[ ! -e "$spaced/bin/springrate$exe" ] && [ ! -e "$spaced/include/valueio" ] ||
  fail "uninstalling left files or folders in $spaced"
[ -x "$plain/bin/springrate$exe" ] || fail "uninstalling $spaced removed the files of $plain"

manifest="$build/install-manifests/$(printf '%s' "$plain" | sha256sum | cut -c1-16).txt"
[ -f "$manifest" ] || fail "no manifest for $plain"
sed 's/$/\r/' "$manifest" > "$work/crlf" && cp "$work/crlf" "$manifest"
if "$script" uninstall "$build" "$plain" 2>"$work/err"; then fail "a CR LF manifest accepted"; fi
grep -q "nothing was removed" "$work/err" || fail "the refusal says: $(cat "$work/err")"
[ -x "$plain/bin/springrate$exe" ] && [ -f "$manifest" ] ||
  fail "a refused manifest removed files, or was itself removed"
tr -d '\r' < "$work/crlf" > "$manifest"
"$script" uninstall "$build" "$plain" >/dev/null || fail "uninstall from $plain"
[ ! -e "$plain/bin/springrate$exe" ] && [ ! -e "$manifest" ] || fail "$plain not uninstalled"
if "$script" uninstall "$build" "$plain" 2>/dev/null; then
  fail "a second uninstall reported success"
fi

# A line break in the place (PREFIX or DESTDIR) would split its paths in the manifest: a
# newline makes one of them a file elsewhere, which uninstalling would remove. CMake takes
# a backslash for a folder separator. Each such place is refused, by install and by
# uninstall, before anything is written.
nl='
'
cr=$(printf '\r')
victim="$work/victim"
mkdir -p "$victim/bin" && : > "$victim/bin/springrate$exe"
before=$(find "$work" "$build/install-manifests" 2>/dev/null | sort)
for row in "|$work/nl$nl$victim" "|$work/cr$cr" "$work/nl$nl$victim|/opt/springrate" \
  "|$work/back\\slash" "$work/back\\slash|/opt/springrate"; do
  for action in install uninstall; do
    if DESTDIR=${row%%|*} "$script" $action "$build" "${row#*|}" >/dev/null 2>"$work/err"; then
      fail "$action accepted the place $(printf '%s' "$row" | od -An -c)"
    fi
    grep -q "nothing was done" "$work/err" || fail "the refusal says: $(cat "$work/err")"
  done
done
after=$(find "$work" "$build/install-manifests" 2>/dev/null | sort)
[ "$after" = "$before" ] ||
  fail "a refused place had files written: $(printf '%s\n' "$after" | grep -vxF -e "$before")"

# A place is held exactly whatever its bytes (here a path that is not UTF-8, in a UTF-8
# locale), and a relative DESTDIR as the folder that it names.
latin1=$(printf '%s/caf\351' "$work")
for row in "|$latin1" "relative|/opt/springrate"; do
  ( cd "$work" && export LC_ALL=C.UTF-8 DESTDIR="${row%%|*}" &&
    "$script" install "$build" "${row#*|}" >/dev/null &&
    "$script" uninstall "$build" "${row#*|}" >/dev/null ) || fail "installing to $row and back"
done
[ -z "$(find "$latin1" "$work/relative" -type f)" ] ||
  fail "uninstalling left: $(find "$latin1" "$work/relative" -type f)"

# make install and make uninstall take PREFIX and DESTDIR as they are given, on the command
# line or from the environment: the shell runs nothing in them, make expands nothing, and
# the manifest keeps a path with a ";" whole. The build step is a make that builds nothing,
# standing for the one that cmake --build runs: the suite's own build is what is installed.
command -v make >/dev/null || fail "make is not installed"
marker="$work/ran"
odd="$work/q\"; touch $marker; echo \"'\$HOME \$(shell touch $marker)x;y"
odd_stage="$work/s\$HOME"
printf 'all:\n\t@true\n' > "$work/build_step.mk"
# That make says nothing of the folders it enters either.
in_make() ( cd "$source" && unset MAKEFLAGS MAKELEVEL MFLAGS &&
  make BUILD_DIR="$build" DEPS=true "configure_and_build=\$(MAKE) -f $work/build_step.mk" \
    "$@" >"$work/make.out" && ! grep -F "Entering directory" "$work/make.out" )
in_make install PREFIX="$odd" || fail "make install PREFIX='$odd'"
[ -x "$odd/bin/springrate$exe" ] && [ -f "$odd/share/man/man1/springrate.1" ] ||
  fail "make install PREFIX='$odd' did not install there"
in_make uninstall PREFIX="$odd" || fail "make uninstall PREFIX='$odd'"
[ -z "$(find "$odd" -type f)" ] || fail "make uninstall left in $odd: $(find "$odd" -type f)"
PREFIX=$odd DESTDIR=$odd_stage in_make install || fail "make install, '$odd' in the environment"
[ -x "$odd_stage$odd/bin/springrate$exe" ] || fail "the install under $odd_stage lacks its files"
in_make uninstall PREFIX="$odd" DESTDIR="$odd_stage" || fail "make uninstall DESTDIR='$odd_stage'"
[ -z "$(find "$odd_stage" -type f)" ] || fail "make uninstall left in $odd_stage"
[ ! -e "$marker" ] || fail "a command in PREFIX was run"

# A plain cmake --install leaves CMake's own manifest, which uninstalling its place takes
# for that place's; not for a place that its paths only hold, as here $work/a in
# $work/other$work/a.
elsewhere="$work/other$work/a"
"${CMAKE:-cmake}" --install "$build" --prefix "$elsewhere" >/dev/null || fail "cmake --install"
if "$script" uninstall "$build" "$work/a" >/dev/null 2>&1; then
  fail "uninstalling $work/a took the manifest of $elsewhere"
fi
[ -x "$elsewhere/bin/springrate$exe" ] || fail "uninstalling $work/a removed files of $elsewhere"
"$script" uninstall "$build" "$elsewhere" >/dev/null || fail "uninstall from $elsewhere"
[ -z "$(find "$elsewhere" -type f)" ] || fail "uninstalling left in $elsewhere"

# An install that fails half-way (here a file where the manual's folder must go) has listed
# what it wrote before the failure: uninstalling removes it, and the file in the way stays.
broken="$work/broken"
mkdir -p "$broken/share" && : > "$broken/share/man"
if "$script" install "$build" "$broken" >/dev/null 2>&1; then fail "an install into $broken succeeded"; fi
[ -x "$broken/bin/springrate$exe" ] || fail "the failed install wrote no program to fail after"
"$script" uninstall "$build" "$broken" >/dev/null || fail "uninstall after the failed install"
[ "$(find "$broken" -type f)" = "$broken/share/man" ] ||
  fail "uninstalling the failed install left: $(find "$broken" -type f)"

echo "ok"
