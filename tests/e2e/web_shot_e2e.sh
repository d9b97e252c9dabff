#!/usr/bin/env bash
# The picture tool in WebAssembly (scripts/build-web's vorelint-shot.js, run by node)
# against the native one: the same exit status, output and PNG bytes for the fuzz corpus,
# the README's pictures, the cases of tests/web/shot_cases.txt (long endless runs among
# them) and the command line's own cases (see tests/web/shot_compare.py); the keys the
# page's re-plot keeps; and the page's icon against the desktop's.
set -euo pipefail
: "${VORELINT_SHOT:?}" "${VORELINT_SOURCE_DIR:?}" "${VORELINT_TEST_OUTPUT:?}" "${VORELINT_WEB_BUILD:?}"
# The WebAssembly build has no sanitizers; the native tool's runs under them are the
# other tests' business.
if [[ ${VORELINT_SANITIZED:-0} == 1 ]]; then
  echo "SKIP: the WebAssembly picture tool has no sanitizers; the stage without them runs this"
  exit 77
fi
for tool in node compare; do
  command -v "$tool" >/dev/null || { echo "web_shot_e2e: $tool is missing"; exit 1; }
done

# The files both tools make get the same modes: a new one the user's (0666 less the
# umask), a replaced one its own.
modes=$(mktemp -d)
trap 'rm -rf "$modes"' EXIT
echo old >"$modes/native-kept.png" && echo old >"$modes/web-kept.png"
chmod 640 "$modes/native-kept.png" "$modes/web-kept.png"
for mask in 022 077; do
  (umask $mask && "$VORELINT_SHOT" '' "$modes/native-$mask.png" &&
     node "$VORELINT_WEB_BUILD/vorelint-shot.js" '' "$modes/web-$mask.png")
done
(umask 022 && "$VORELINT_SHOT" '' "$modes/native-kept.png" &&
   node "$VORELINT_WEB_BUILD/vorelint-shot.js" '' "$modes/web-kept.png")
for name in 022:644 077:600 kept:640; do
  native=$(stat -c %a "$modes/native-${name%:*}.png") web=$(stat -c %a "$modes/web-${name%:*}.png")
  if [[ $native != "${name#*:}" || $web != "${name#*:}" ]]; then
    echo "web_shot_e2e: FAIL: ${name%:*}: the native tool's file has mode $native, the web tool's $web; expected ${name#*:}"
    exit 1
  fi
done
echo "web_shot_e2e: ok: the files' modes are the native tool's: 644 and 600 under umask 022 and 077, 640 kept"

# Standard output and a FIFO are written in place, as by the native tool.
"$VORELINT_SHOT" 886 "$modes/native.png"
node "$VORELINT_WEB_BUILD/vorelint-shot.js" 886 /dev/stdout | cat >"$modes/web-stdout.png"
mkfifo "$modes/fifo"
cat "$modes/fifo" >"$modes/web-fifo.png" &
node "$VORELINT_WEB_BUILD/vorelint-shot.js" 886 "$modes/fifo"
wait $!
for written in stdout fifo; do
  if ! cmp -s "$modes/native.png" "$modes/web-$written.png"; then
    echo "web_shot_e2e: FAIL: the web tool's picture through $written is not the native tool's file"
    exit 1
  fi
done
[[ -p $modes/fifo ]] || { echo "web_shot_e2e: FAIL: the FIFO was replaced"; exit 1; }
echo "web_shot_e2e: ok: /dev/stdout and a FIFO get the native tool's picture, the FIFO stays one"

# The page's re-plot keeps the keys of the screen it drew, as the program took them, in the
# PNG file of its colours: "886" for 88<code 54>, as the native tool writes them.
replot_keys=$(node --input-type=commonjs - "$VORELINT_WEB_BUILD/wasm/vorelint-replot" '88<code 54>' <<'NODE'
const [base, script] = process.argv.slice(-2);
const fs = require('fs');
require(base + '.js')({ wasmBinary: fs.readFileSync(base + '.wasm') }).then((replot) => {
  if (replot.ccall('replot_keys', 'number', ['string', 'string'], [script, '--size 1280x960']) < 0) return;
  const colours = replot._malloc(4);
  const size = replot._replot_png(colours, 2, 2);
  const at = replot._replot_png_bytes();
  const png = Buffer.from(replot.HEAPU8.slice(at, at + size));
  for (let chunk = 8; chunk + 8 <= png.length; chunk += 12 + png.readUInt32BE(chunk)) {
    const body = png.subarray(chunk + 8, chunk + 8 + png.readUInt32BE(chunk)).toString('latin1');
    const keyword = 'vorelint keys\0';
    if (png.toString('latin1', chunk + 4, chunk + 8) === 'tEXt' && body.startsWith(keyword)) {
      process.stdout.write(body.slice(keyword.length));
    }
  }
});
NODE
)
if [[ $replot_keys != 886 ]]; then
  echo "web_shot_e2e: FAIL: the page's re-plot of 88<code 54> carries the keys \"$replot_keys\", not \"886\""
  exit 1
fi
echo "web_shot_e2e: ok: the page's re-plot carries the keys of its screen"

# The page's favicon is the desktop's icon: the same pixels as the native vorelint-icon's.
native_icon=$(dirname "$VORELINT_SHOT")/icon/32x32/vorelint.png
differing=$(compare -metric AE "$VORELINT_WEB_BUILD/site/icon-32.png" "$native_icon" null: 2>&1 || true)
if [[ $differing != 0 ]]; then
  cp "$VORELINT_WEB_BUILD/site/icon-32.png" "$VORELINT_TEST_OUTPUT/icon-32-actual.png"
  echo "web_shot_e2e: FAIL: the page's icon-32.png is not the desktop's $native_icon ($differing pixels differ)"
  exit 1
fi
echo "web_shot_e2e: ok: the page's icon is the desktop's, pixel for pixel"
python3 "$VORELINT_SOURCE_DIR/tests/web/shot_compare.py" "$VORELINT_SHOT" \
  "$VORELINT_WEB_BUILD/vorelint-shot.js" "$VORELINT_SOURCE_DIR" "$VORELINT_TEST_OUTPUT"
