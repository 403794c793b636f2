#!/bin/sh
# Makes sure clang can build libFuzzer targets (-fsanitize=fuzzer with the
# address and undefined-behaviour sanitizers); installs Debian's clang and
# its runtime libraries when it cannot.
works() {
  command -v clang++ >/dev/null 2>&1 || return 1
  dir=$(mktemp -d) || return 1
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$dir/t.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$dir/t.cpp" -o "$dir/t" >/dev/null 2>&1
  ok=$?
  rm -rf "$dir"
  return $ok
}
works && exit 0
echo "fuzz: installing clang and its fuzzer runtime" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
# Debian 12 names the runtime after clang's version; later releases have
# the unversioned name too.
apt-get install -y -q clang libclang-rt-14-dev >/dev/null 2>&1 ||
  apt-get install -y -q clang libclang-rt-dev >/dev/null
works || { echo "fuzz: clang cannot build libFuzzer targets here" >&2; exit 1; }
