#!/usr/bin/env bash
# The rooms' arrows point one way: reception/, the windows' shared words in
# window/ and the command-line tools use no Qt, neither the tools nor the
# fuzzer reach into the window's code, and reception/ says no window's words.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
if grep -rnE '#include <Q' reception window tools --include='*.h' --include='*.cpp'; then
    echo "check-layering: a Qt header is included above from reception/, window/ or tools/" >&2
    status=1
fi
# No header of the folder $1 is included from reception/, tools/ or fuzz/;
# $2 says what the folder is.
unused_below() {
    local header
    for header in $(cd "$1" && ls -- *.h); do
        if grep -rnF "#include \"$header\"" tools fuzz reception --include='*.h' --include='*.cpp'; then
            echo "check-layering: $header belongs to $1/, $2, which reception/, tools/ and fuzz/ do not use" >&2
            status=1
        fi
    done
}
unused_below app "the Qt window"
unused_below window "the windows' words"
exit $status
