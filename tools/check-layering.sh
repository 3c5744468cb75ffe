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
app_headers=$(cd app && ls -- *.h)
for header in $app_headers; do
    if grep -rnF "#include \"$header\"" tools fuzz reception --include='*.h' --include='*.cpp'; then
        echo "check-layering: $header belongs to app/, which reception/, tools/ and fuzz/ do not use" >&2
        status=1
    fi
done
window_headers=$(cd window && ls -- *.h)
for header in $window_headers; do
    if grep -rnF "#include \"$header\"" tools fuzz reception --include='*.h' --include='*.cpp'; then
        echo "check-layering: $header holds the windows' words, which reception/, tools/ and fuzz/ do not use" >&2
        status=1
    fi
done
exit $status
