#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure that what make targets need is on this machine (Debian 12).
#   scripts/deps.sh TARGET...   (the targets of packages_for below)
# Whatever is missing is installed with apt-get when running as root, or through sudo -n
# where that works; otherwise the one apt-get line that would install it is printed and the
# status is 1. The web page's npm packages are installed with npm ci (no root needed). The
# tests also need a locale with a decimal comma (the package locales), generated when there
# is none. Everything this script says goes to standard error; when nothing is missing it
# says nothing.
set -euo pipefail

# The Debian packages of each target: the one list of what the project needs. GoogleTest
# comes built (libgtest-dev) or as the sources (googletest) that a build with another
# compiler or standard library builds it from.
suite="tmux pkgconf locales man-db bsdextrautils"
libcxx="cmake make clang libc++-14-dev libc++abi-14-dev googletest $suite"
packages_for() {
  case "$1" in
    run)      echo cmake g++ make ;;
    test)     echo cmake g++ make libgtest-dev $suite ;;
    sanitize) echo cmake make clang libclang-rt-14-dev libgtest-dev $suite ;;
    fuzz)     echo cmake make clang libclang-rt-14-dev ;;
    tidy)     echo cmake g++ make clang-tidy ;;
    bench)    echo cmake g++ clang make libfmt-dev ;;
    deb)      echo cmake g++ make dpkg-dev file ;;
    deb-check) echo lintian ;;
    libcxx | double-only) echo $libcxx ;;
    windows)  echo cmake make g++-mingw-w64-x86-64-posix groff-base ;;
    # The suite under Wine: a console in tmux, one of its own on Xvfb, and the zip's
    # resources read back with wrestool (icoutils).
    test-windows) echo $(packages_for windows) wine wine64 googletest tmux pkgconf xvfb xauth icoutils ;;
    wasm)     echo cmake make emscripten nodejs googletest pkgconf ;;
    web)      echo cmake make emscripten nodejs ;;
    test-web) echo cmake make emscripten nodejs chromium ;;
    aarch64)  echo cmake make g++-aarch64-linux-gnu qemu-user googletest $suite ;;
    armhf)    echo cmake make g++-arm-linux-gnueabihf qemu-user googletest $suite ;;
    s390x)    echo cmake make g++-s390x-linux-gnu qemu-user googletest $suite ;;
    ppc64el)  echo cmake make g++-powerpc64le-linux-gnu qemu-user googletest $suite ;;
    mips64el) echo cmake make g++-mips64el-linux-gnuabi64 qemu-user googletest $suite ;;
    i386)     echo cmake make g++ lib32stdc++-12-dev libc6-dev-i386 lib32gcc-12-dev googletest $suite ;;
    *) echo "deps.sh: unknown target '$1' (see packages_for in $0)" >&2; exit 2 ;;
  esac
}

# The locale that the locale test uses, and how to tell it is there.
locale_name="de_DE.UTF-8"
has_decimal_comma_locale() { locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if ! command -v dpkg-query >/dev/null; then
  echo "deps.sh: not a Debian system; make sure these are installed: $(packages_for "$1")" >&2
  exit 0
fi

# The web page's npm packages, pinned in web/package-lock.json: installed with npm ci when
# web/node_modules lacks them or holds those of another lock file. No step downloads a
# browser (PUPPETEER_SKIP_DOWNLOAD): the tests use Debian's chromium.
web_folder="$(cd "$(dirname "$0")/../web" && pwd)"
npm_stamp="$web_folder/node_modules/.springrate-package-lock.json"
npm_packages_current() { cmp -s "$web_folder/package-lock.json" "$npm_stamp"; }
install_npm_packages() {
  npm_packages_current && return 0
  if ! command -v npm >/dev/null; then
    echo "deps.sh: npm is missing; install it with: sudo apt-get install npm" >&2
    exit 1
  fi
  echo "deps.sh: installing the npm packages of web/package-lock.json (npm ci)" >&2
  (cd "$web_folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
  cp "$web_folder/package-lock.json" "$npm_stamp"
}

missing=()
needs_locale=false
wants_npm=false
for target in "$@"; do
  packages=$(packages_for "$target")  # an unknown target ends the script here
  for package in $packages; do
    installed "$package" || [[ " ${missing[*]-} " == *" $package "* ]] || missing+=("$package")
    case $package in locales) has_decimal_comma_locale || needs_locale=true ;; esac
  done
  case "$target" in web | test-web) wants_npm=true ;; esac
done
# Debian's nodejs comes without npm, which is the package npm; a Node.js from elsewhere
# bundles its own npm and may conflict with that package, so only a missing command asks
# for it, and only when npm ci is to run.
if $wants_npm && ! npm_packages_current && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
if [ ${#missing[@]} -eq 0 ] && ! $needs_locale; then
  if $wants_npm; then install_npm_packages; fi
  exit 0
fi

# Root, or a sudo that asks no password, can install; anyone else is told how. A package
# build (dpkg-buildpackage, debhelper) installs nothing: its build dependencies are the
# packager's to declare. It is told what is missing, as anyone else is.
can_install=true
if [ -n "${DEB_RULES_REQUIRES_ROOT-}${DH_INTERNAL_OPTIONS-}${DH_INTERNAL_BUILDFLAGS-}" ]; then
  can_install=false
elif [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  can_install=false
fi
if ! $can_install; then
  [ ${#missing[@]} -gt 0 ] && echo "Missing packages; install them with:
  sudo apt-get install ${missing[*]}" >&2
  $needs_locale && echo "The tests need the locale $locale_name; generate it with:
  sudo sed -i 's/^# *$locale_name UTF-8/$locale_name UTF-8/' /etc/locale.gen && sudo locale-gen" >&2
  exit 1
fi

# Whether another apt or dpkg holds one of their locks (as on a freshly booted machine,
# where the daily updates run): a POSIX lock on the lock file's inode in /proc/locks.
apt_busy() {
  local lock inode
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock \
              /var/cache/apt/archives/lock; do
    [ -e "$lock" ] || continue
    inode="$(stat -c %i "$lock")"
    grep -q ":$inode " /proc/locks 2>/dev/null && return 0
  done
  return 1
}
# Waits for those locks, saying so, for up to ten minutes; apt-get then waits as long for the
# lock that another program may take in between (DPkg::Lock::Timeout).
lock_wait=600
wait_for_apt() {
  apt_busy || return 0
  echo "deps.sh: waiting for another apt or dpkg to finish (it holds apt's lock)" >&2
  local waited=0
  while apt_busy; do
    if [ "$waited" -ge "$lock_wait" ]; then
      echo "deps.sh: apt's lock is still held after $lock_wait seconds; try again later" >&2
      exit 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps.sh: installing ${missing[*]}" >&2
  wait_for_apt
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait update -qq >&2
  wait_for_apt
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait \
    install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
if $needs_locale; then
  echo "deps.sh: generating the locale $locale_name" >&2
  "${as_root[@]}" sed -i "s/^# *$locale_name UTF-8/$locale_name UTF-8/" /etc/locale.gen
  grep -q "^$locale_name UTF-8" /etc/locale.gen ||
    echo "$locale_name UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >&2
fi
if $wants_npm; then install_npm_packages; fi
