#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the development
# host need. Safe to run again: packages already installed are skipped.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  nlohmann-json3-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libthai-dev libfontconfig-dev
  libpng-dev libjpeg-dev libsndfile1-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # fonts the development host hands to the module
  fonts-noto-core fonts-noto-cjk fonts-thai-tlwg
  # the JNI backend of the Java bridge
  openjdk-17-jdk-headless
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is installed"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
