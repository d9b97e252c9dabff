#!/usr/bin/env bash
# The web page (scripts/build-web's site/) in Chromium from a plain static server, driven
# by real key events (also the system's, under an Xvfb of its own); its canvas against
# the native picture tool. See tests/web/page_e2e.mjs.
set -euo pipefail
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}" "${VORELINT_WEB_BUILD:?}"
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "SKIP: the page's program is WebAssembly, which has no sanitizers; the stage without them runs this"
  exit 77
fi
for tool in node python3 chromium convert identify compare Xvfb xdotool ffmpeg ffprobe; do
  command -v "$tool" >/dev/null || { echo "web_page_e2e: $tool is missing"; exit 1; }
done
exec node "$VORELINT_SOURCE_DIR/tests/web/page_e2e.mjs"
