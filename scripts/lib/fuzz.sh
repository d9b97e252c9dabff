# The fuzz targets' build and what both scripts/test and scripts/fuzz need of it. Sourced;
# the script sets top (the source folder).
fuzz_targets=(key_stream key_script terminal_keys picture_file)
fuzz_options=(-max_len=1200 -timeout=30)

# Builds every fuzz target with clang and libFuzzer into $1, $2 jobs at once.
build_fuzz_targets() {
  local build=$1 jobs=$2
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
    return 1
  fi
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORELINT_FUZZ=ON -DVORELINT_TESTS=OFF -DVORELINT_BENCH=OFF >/dev/null
  cmake --build "$build" --target vorelint_fuzz -j"$jobs"
}

# The inputs a target starts from: its seeds and every input that once broke a rule.
fuzz_inputs() {
  local target=$1 dir
  for dir in "$top/fuzz/corpus/$target" "$top/fuzz/regressions/$target"; do
    [[ -d $dir ]] && echo "$dir"
  done
}
