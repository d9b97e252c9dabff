#!/usr/bin/env bash
# Runs node as Debian 12's own (Node.js 18) reads scripts: a newer node, which takes a .js
# file with import statements for a module even where no package.json says so, is told
# not to guess, so that what needs Node.js 18 to be told fails here too.
if node --no-experimental-detect-module -e 0 2>/dev/null; then
  exec node --no-experimental-detect-module "$@"
fi
exec node "$@"
