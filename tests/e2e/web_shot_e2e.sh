#!/usr/bin/env bash
# The picture tool in WebAssembly (scripts/build-web's vorelint-shot.js, run by node)
# against the native one: the same exit status, output and PNG bytes for the fuzz corpus,
# the README's pictures, the cases of tests/web/shot_cases.txt (long endless runs among
# them) and the command line's own cases. See tests/web/shot_compare.py.
set -euo pipefail
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}" "${VORELINT_WEB_BUILD:?}"
# The WebAssembly build has no sanitizers; the native tool's runs under them are the
# other tests' business.
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "SKIP: the WebAssembly picture tool has no sanitizers; the stage without them runs this"
  exit 77
fi
command -v node >/dev/null || { echo "web_shot_e2e: node is missing"; exit 1; }
exec python3 "$VORELINT_SOURCE_DIR/tests/web/shot_compare.py" "$VORELINT_SHOT" \
  "$VORELINT_WEB_BUILD/vorelint-shot.js" "$VORELINT_SOURCE_DIR" "$VORELINT_TEST_OUTPUT"
