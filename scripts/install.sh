#!/bin/sh
# SPDX-License-Identifier: MIT
# make install and make uninstall, with a manifest for each place installed to.
#   scripts/install.sh install BUILD_DIR [PREFIX]
#   scripts/install.sh uninstall BUILD_DIR [PREFIX]
# CMAKE names the cmake to run (cmake by default). PREFIX defaults to the build's
# CMAKE_INSTALL_PREFIX; a relative one, or a relative DESTDIR, is taken from the current
# folder. DESTDIR, when set, is honoured as CMake's install honours it: the place is
# DESTDIR followed by the prefix. The manifest of a place, the list of the files that
# installing there wrote, is BUILD_DIR/install-manifests/<digest of the place>.txt, beside
# a .place file that names it; uninstalling removes those files, then the project's own
# folders that this leaves empty, then the manifest. The manifest that a plain
# `cmake --install` leaves in BUILD_DIR is taken for its place when every file it lists
# lies there. A manifest that is not one absolute path per line (CR LF line ends, say) is
# refused and kept.
set -eu
# Paths are bytes: in a UTF-8 locale grep takes a path that is not UTF-8 for binary data,
# and sort -u may merge two paths that collate alike.
LC_ALL=C
export LC_ALL
action=$1 build=$2 prefix=${3:-}
if [ -z "$prefix" ]; then
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
  if [ -z "$prefix" ]; then
    echo "make $action: $build is not configured (no CMAKE_INSTALL_PREFIX in its cache)" >&2
    exit 1
  fi
fi
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
case ${DESTDIR:-} in '' | /*) ;; *) DESTDIR=$PWD/$DESTDIR && export DESTDIR ;; esac
place=${DESTDIR:-}$prefix
# A manifest holds one path a line, and a CR in it is taken for a CR LF line end: a place
# with either could not be removed exactly. CMake takes a backslash for a folder separator,
# and would install elsewhere, or fail half-way. Nothing is done in such a place.
cr=$(printf '\r')
case $place in
*"
"* | *"$cr"*)
  echo "make $action: PREFIX or DESTDIR holds a line break (a newline or a CR), which the" \
    "manifest of an install cannot hold; nothing was done" >&2
  exit 1
  ;;
*\\*)
  echo "make $action: PREFIX or DESTDIR holds a backslash, which CMake's install takes for a" \
    "folder separator; nothing was done" >&2
  exit 1
  ;;
esac
folder=$build/install-manifests
digest=$(printf '%s' "$place" | sha256sum | cut -c1-16)
manifest=$folder/$digest.txt

case $action in
install)
  # The manifest is made from CMake's report of each file it installs ("-- Installing:
  # <path>", DESTDIR included), a line at a time before the file is written, so that an
  # install that fails half-way leaves a manifest of what it wrote. Its own manifest is
  # no use here: written only at the end, it also splits paths at every ";".
  if grep -q '^CMAKE_INSTALL_MESSAGE:[A-Z]*=NEVER$' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "make install: $build is configured with CMAKE_INSTALL_MESSAGE=NEVER, so the" \
      "files installed could not be listed for make uninstall; nothing was done" >&2
    exit 1
  fi
  mkdir -p "$folder"
  printf '%s\n' "$place" > "$folder/$digest.place"
  touch "$manifest"  # installed again, the place keeps every file of both installs
  exec 3>&1
  status=$({ if "${CMAKE:-cmake}" --install "$build" --prefix "$prefix"; then echo 0 >&4
    else echo $? >&4; fi | while IFS= read -r line; do
      case $line in "-- Installing: "* | "-- Up-to-date: "*)
        printf '%s\n' "${line#-- *: }" >> "$manifest" ;;
      esac
      printf '%s\n' "$line" >&3
    done; } 4>&1)
  sort -u "$manifest" > "$manifest.new"
  mv "$manifest.new" "$manifest"
  # An install that wrote nothing leaves no manifest behind.
  [ -s "$manifest" ] || rm -f "$manifest" "$folder/$digest.place"
  rm -f "$build/install_manifest.txt"
  if [ "$status" != 0 ]; then
    echo "make install: the install to $place failed; make uninstall with the same" \
      "PREFIX and DESTDIR removes what it wrote" >&2
    exit "$status"
  fi
  ;;
uninstall)
  # What a plain cmake --install to the place wrote (the build's own manifest) counts too:
  # each of its paths begins with the place (and not only holds it, as one elsewhere may).
  plain=$build/install_manifest.txt
  if [ ! -f "$manifest" ] && [ -s "$plain" ] &&
    place_=$place/ awk 'index($0, ENVIRON["place_"]) != 1 { exit 1 }' "$plain"; then
    mkdir -p "$folder"
    mv "$plain" "$manifest"
    printf '%s\n' "$place" > "$folder/$digest.place"
  fi
  if [ ! -f "$manifest" ]; then
    echo "make uninstall: nothing was installed to $place from $build" >&2
    others=$(cat "$folder"/*.place 2>/dev/null || true)
    if [ -n "$others" ]; then
      echo "it has installed to (make uninstall PREFIX=..., with DESTDIR where one was given):" >&2
      printf '%s\n' "$others" | sed 's/^/  /' >&2
    fi
    exit 1
  fi
  if [ ! -s "$manifest" ] || grep -q "$cr" "$manifest" || grep -qv '^/' "$manifest"; then
    echo "make uninstall: $manifest is not a list of absolute paths, one a line (CR LF line" \
      "ends?); nothing was removed and it is kept" >&2
    exit 1
  fi
  # CMake reports the folders it makes as well; they go with the project's folders below.
  while IFS= read -r path || [ -n "$path" ]; do  # CMake's own does not end its last line
    if [ -L "$path" ] || [ ! -d "$path" ]; then rm -fv -- "$path"; fi
  done < "$manifest"
  sed 's|/[^/]*$||' "$manifest" | grep -E '/(valueio(/detail)?|doc/springrate(/docs)?)$' | sort -ru |
    xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
  rm -f "$manifest" "$folder/$digest.place"
  ;;
*)
  echo "install.sh: unknown action '$action' (install or uninstall)" >&2
  exit 2
  ;;
esac
