#!/usr/bin/env bash
# The rooms' arrows point one way: reception/, what the two windows share in
# window/, the command-line tools and the Windows window use no Qt; neither the
# tools nor the fuzzer reach into a window's code; reception/ says no window's
# words; and the reception core's top is the same on every system. The Windows
# window's classes bear the Qt window's names, so app/ is never on its path.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
if grep -rnE '#include <Q' reception window tools win32app --include='*.h' --include='*.cpp'; then
    echo "check-layering: a Qt header is included above from reception/, window/, tools/ or win32app/" >&2
    status=1
fi
# No header of the folder $1 is included from the folders after $2; $2 says
# what the folder is.
unused_below() {
    local folder=$1 what=$2 header
    shift 2
    for header in $(cd "$folder" && ls -- *.h); do
        if grep -rnF "#include \"$header\"" "$@" --include='*.h' --include='*.cpp'; then
            echo "check-layering: $header belongs to $folder/, $what, which $* do not use" >&2
            status=1
        fi
    done
}
unused_below app "the Qt window" tools fuzz reception window
unused_below window "what the windows share" tools fuzz reception

# The top of reception/, and the tests that run on every system, use no
# system's own header: each system's calls live in reception/posix/ or
# reception/win32/, behind the top's headers.
platform_headers='#include <(termios|poll|unistd|fcntl|dirent|pwd|grp|windows|sys/)'
if grep -nE "$platform_headers" reception/*.h reception/*.cpp tests/core/*.cpp; then
    echo "check-layering: a system's own header is included above from the portable core" >&2
    status=1
fi
if grep -rnE '#include "(\.\./)?(posix|win32)/' reception app tools tests bench fuzz --include='*.h' --include='*.cpp'; then
    echo "check-layering: reception/posix/ and reception/win32/ are reached through the core's headers only" >&2
    status=1
fi
for folder in posix win32; do
    own_headers=$(cd reception/$folder && ls -- *.h 2>/dev/null || true)
    for header in $own_headers; do
        if grep -nF "#include \"$header\"" reception/*.h reception/*.cpp tests/core/*.cpp; then
            echo "check-layering: $header belongs to reception/$folder/, which the portable core does not include" >&2
            status=1
        fi
    done
done
if grep -rnE '#include <(termios|poll|unistd|fcntl|dirent|pwd|grp|sys/)' reception/win32; then
    echo "check-layering: reception/win32/ uses a POSIX header" >&2
    status=1
fi
if grep -rnE '#include <windows' reception/posix; then
    echo "check-layering: reception/posix/ uses a Windows header" >&2
    status=1
fi
exit $status
