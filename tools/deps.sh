#!/bin/bash
# Installs the Debian packages the build needs (when run as root and some are missing).
# Usage: tools/deps.sh [--optional-sdl]
need=(cmake ninja-build g++ pkg-config libpng-dev libgtest-dev libgmock-dev libncurses-dev)
want=(libsdl2-dev)
missing=()
for p in "${need[@]}" "${want[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
      apt-get update >/dev/null 2>&1 || true
      apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || true
    }
  fi
fi
for p in "${need[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    echo "missing required package: $p (run as root to install it)" >&2
    exit 1
  fi
done
exit 0
