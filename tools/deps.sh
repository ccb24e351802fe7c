#!/bin/bash
# Installs the Debian packages the build needs (when run as root and some are missing); a
# user who is not root is told which are missing. On a system without dpkg it checks nothing.
# Usage: tools/deps.sh [--play]    (--play: what playing needs, the window host included,
#                                    not the test libraries)
if [ "$1" = --play ]; then
  need=(cmake ninja-build g++ pkg-config libpng-dev libncurses-dev libsdl2-dev)
  want=()
else
  need=(cmake ninja-build g++ pkg-config libpng-dev libgtest-dev libgmock-dev libncurses-dev)
  want=(libsdl2-dev)
fi
command -v dpkg >/dev/null 2>&1 || exit 0
missing=()
for p in "${need[@]}" "${want[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
      apt-get update >/dev/null 2>&1 || true
      apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || true
    }
  fi
fi
still=()
for p in "${need[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || still+=("$p")
done
if [ ${#still[@]} -gt 0 ]; then
  echo "missing: ${still[*]} (run as root, or install them: sudo apt-get install ${still[*]})" >&2
  exit 1
fi
exit 0
