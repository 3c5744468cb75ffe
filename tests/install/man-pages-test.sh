#!/usr/bin/env bash
# Reads the four man pages as a user and the man tools would: each renders
# without a warning (man, groff -ww), lexgrog finds its NAME line, the
# sections come in the usual order, every example command stands on a line
# of its own and is the one --help shows, and SEE ALSO leads to the other
# three pages.
set -euo pipefail

man_dir=$1
tools_dir=$2

programs=(tavinel tavinel-send tavinel-port tavinel-receive)
tools=(tavinel-send tavinel-port tavinel-receive)
order=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES
       NOTES TROUBLESHOOTING "SEE ALSO")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rendered() {
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$man_dir/$1.1.gz" 2>/dev/null
}

# The text of one section of a rendered page, without its heading.
section_of() {
    awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$1"
}

for program in "${programs[@]}"; do
    page=$man_dir/$program.1.gz
    [[ -f $page ]] || { fail "$page missing"; continue; }

    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man -l $program.1.gz warns: $warnings"
    warnings=$(zcat "$page" | groff -ww -man -z -Tutf8 2>&1)
    [[ -z $warnings ]] || fail "groff -ww on $program.1.gz warns: $warnings"
    whatis=$(lexgrog "$page") || fail "lexgrog does not read $program.1.gz"
    [[ $whatis == *"\"$program - "* ]] || fail "lexgrog reads $program.1.gz as: $whatis"

    text=$(rendered "$program")
    # The usual sections, those that the page has, in the usual order.
    expected=()
    for section in "${order[@]}"; do
        grep -qxF "$section" <<<"$text" && expected+=("$section")
    done
    actual=()
    while IFS= read -r heading; do
        for section in "${order[@]}"; do
            [[ $heading == "$section" ]] && actual+=("$heading")
        done
    done < <(grep -E '^[A-Z][A-Z ]+$' <<<"$text")
    [[ "${actual[*]}" == "${expected[*]}" ]] ||
        fail "$program.1: sections in the order '${actual[*]}'"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES TROUBLESHOOTING "SEE ALSO"; do
        grep -qxF "$section" <<<"$text" || fail "$program.1 has no $section"
    done

    # Files are named by absolute paths, the port map's through its variable.
    while IFS= read -r file; do
        [[ $file == /* || $file == '${XDG_CONFIG_HOME'* ]] || fail "$program.1 names the file '$file'"
    done < <(section_of "$text" FILES | grep -E '^ {7}[^ ]' | sed 's/^ *//; s/ .*//')

    see_also=$(section_of "$text" "SEE ALSO")
    for other in "${programs[@]}"; do
        [[ $other == "$program" ]] && continue
        grep -qF "$other(1)" <<<"$see_also" || fail "$program.1's SEE ALSO does not name $other(1)"
    done
done

# Each example command of --help is on a line of its own in the page's
# EXAMPLES, continuation lines included.
for tool in "${tools[@]}"; do
    examples=$(section_of "$(rendered "$tool")" EXAMPLES | sed 's/^ *//')
    while IFS= read -r line; do
        grep -qxF -- "$line" <<<"$examples" || fail "$tool.1's EXAMPLES lack the line: $line"
    done < <(LC_ALL=C "$tools_dir/$tool" --help |
        sed -n '/^Examples:/,/^$/p' | grep -E "^ {4}" | sed 's/^ *//')
done

[[ $failures -eq 0 ]] || exit 1
echo "The man pages read well"
