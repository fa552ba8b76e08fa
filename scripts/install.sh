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
# with either could not be removed exactly, so nothing is done there.
cr=$(printf '\r')
case $place in *"
"* | *"$cr"*)
  echo "make $action: PREFIX or DESTDIR holds a line break (a newline or a CR), which the" \
    "manifest of an install cannot hold; nothing was done" >&2
  exit 1
  ;;
esac
folder=$build/install-manifests
digest=$(printf '%s' "$place" | sha256sum | cut -c1-16)
manifest=$folder/$digest.txt

case $action in
install)
  "${CMAKE:-cmake}" --install "$build" --prefix "$prefix"
  mkdir -p "$folder"
  # Installed again, the place keeps every file of both installs. CMake's manifest names
  # the files without DESTDIR (and does not end its last line).
  { [ ! -f "$manifest" ] || cat "$manifest"
    awk '{ print ENVIRON["DESTDIR"] $0 }' "$build/install_manifest.txt"; } |
    grep -v '^$' | sort -u > "$manifest.new"
  mv "$manifest.new" "$manifest"
  rm -f "$build/install_manifest.txt"
  printf '%s\n' "$place" > "$folder/$digest.place"
  ;;
uninstall)
  # What a plain cmake --install to the place wrote (the build's own manifest) counts too.
  plain=$build/install_manifest.txt
  if [ ! -f "$manifest" ] && [ -s "$plain" ] && ! grep -qvF "$place/" "$plain"; then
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
  xargs -r -d '\n' rm -fv -- < "$manifest"
  sed 's|/[^/]*$||' "$manifest" | grep -E '/(valueio(/detail)?|doc/springrate(/docs)?)$' | sort -ru |
    xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
  rm -f "$manifest" "$folder/$digest.place"
  ;;
*)
  echo "install.sh: unknown action '$action' (install or uninstall)" >&2
  exit 2
  ;;
esac
