#!/usr/bin/env bash
# Runs the command given, except under the sanitizers, where it skips: the WebAssembly
# build has none, and the native programs' runs under them are the other tests' business.
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "SKIP: the WebAssembly build is not sanitized; the stage without the sanitizers runs this"
  exit 77
fi
exec "$@"
