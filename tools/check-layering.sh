#!/usr/bin/env bash
# The rooms' arrows point one way: reception/, the command-line tools, the
# words both windows share and the Windows window use no Qt, and neither the
# tools nor the fuzzer reach into the Qt window's code. The Windows window's
# classes bear the Qt window's names; app/ is never on its include path.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
if grep -rnE '#include <Q' reception tools window-common win32app --include='*.h' --include='*.cpp'; then
    echo "check-layering: a Qt header is included above from reception/, tools/, window-common/ or win32app/" >&2
    status=1
fi
app_headers=$(cd app && ls -- *.h)
for header in $app_headers; do
    if grep -rnF "#include \"$header\"" tools fuzz reception window-common --include='*.h' --include='*.cpp'; then
        echo "check-layering: $header belongs to app/, which reception/, tools/, fuzz/ and window-common/ do not use" >&2
        status=1
    fi
done
exit $status
