#!/usr/bin/env bash
# Every text the tools mark for translation has its French translation: the
# texts extracted afresh from the sources, as the tavinel-pot target does,
# are all in po/fr.po, and not as fuzzy guesses.
set -euo pipefail

source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -t sources < <(cd "$source_dir" && find tools -name '*.cpp' -o -name '*.h' | sort)
(cd "$source_dir" && xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr \
    --flag=Tr:1:no-c-format --output="$scratch/tavinel.pot" "${sources[@]}")
msgcmp "$source_dir/po/fr.po" "$scratch/tavinel.pot"
msgfmt --check --statistics --output-file=/dev/null "$source_dir/po/fr.po" 2>&1 | tee "$scratch/statistics"
if grep -qE 'fuzzy|untranslated' "$scratch/statistics"; then
    echo "FAIL: po/fr.po has texts without a translation" >&2
    exit 1
fi
echo "po/fr.po translates every text of the tools"
