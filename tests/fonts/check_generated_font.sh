#!/bin/sh
# Regenerates the symbol font into a temporary file and compares it byte for
# byte with the committed one. Exit status 77 tells ctest the check was skipped.
fonts="$1"
python=/usr/bin/python3
if ! [ -x "$python" ] || ! "$python" -c "import fontTools" 2>/dev/null; then
    echo "skipped: $python with fontTools is not installed"
    exit 77
fi
generated=$(mktemp --suffix=.ttf) || exit 1
trap 'rm -f "$generated"' EXIT
"$python" "$fonts/generate_font.py" "$generated" || exit 1
if ! cmp "$generated" "$fonts/TirvonSymbols.ttf"; then
    echo "fonts/TirvonSymbols.ttf differs from what fonts/generate_font.py draws; run the generator and commit its output"
    exit 1
fi
