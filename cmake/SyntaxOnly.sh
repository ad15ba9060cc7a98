#!/bin/sh
# The clang check's compiler launcher for the tests' sources: only whether a source compiles is asked, so it
# stops before code generation, and leaves an empty object behind so that the build knows it was checked.
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
"$@" -fsyntax-only && : > "$out"
