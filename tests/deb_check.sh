#!/bin/sh
# SPDX-License-Identifier: MIT
# What the packages of make deb hold for their users: springrate the program, its manual
# page and the README for users of the installed program, with no development files;
# libvalueio-dev no program; each upstream changelog starting at the packages' release.
#   deb_check.sh BUILD_DIR
set -u
build=$1
fail() { echo "FAILED: $*"; exit 1; }
program=$(ls "$build"/springrate_*.deb) || fail "no springrate package in $build"
development=$(ls "$build"/libvalueio-dev_*.deb) || fail "no libvalueio-dev package in $build"
version=$(dpkg-deb -f "$program" Version | sed 's/-[^-]*$//')

files=$(dpkg-deb -c "$program" | awk '{print $NF}')
for path in ./usr/bin/springrate ./usr/share/man/man1/springrate.1.gz \
  ./usr/share/doc/springrate/README ./usr/share/doc/springrate/screen.png; do
  echo "$files" | grep -qxF "$path" || fail "springrate lacks $path"
done
echo "$files" | grep -E '\.md$|/include/|\.a$|pkgconfig|cmake' &&
  fail "springrate holds files for developers or for the project's own README"
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$program" "$work/program"
readme="$work/program/usr/share/doc/springrate/README"
grep -q "man springrate" "$readme" && ! grep -qE "make |npm|cmake" "$readme" ||
  fail "the README of springrate is not the one for users of the installed program"

dpkg-deb -c "$development" | awk '{print $NF}' | grep -E '/bin/|/man1/' &&
  fail "libvalueio-dev holds the program or its manual page"
dpkg-deb -x "$development" "$work/development"
for changelog in "$work/program/usr/share/doc/springrate/changelog.gz" \
  "$work/development/usr/share/doc/libvalueio-dev/changelog.gz"; do
  first=$(gzip -dc "$changelog" | head -1)
  case $first in
    "## [$version] - "*) ;;
    *) fail "$(basename "$(dirname "$changelog")")'s changelog starts with: $first" ;;
  esac
done
echo "ok"
