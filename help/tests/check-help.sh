#!/usr/bin/env bash
# Reads back the help files the build made: every topic the environment's map names is in
# QuillonHelp.chm under its context number, the runtime reference is in both files, the
# viewer's window has its navigation pane. Without chmcmd the build makes no help file and
# says why.
#   check-help.sh CHMLS CHMCMD HELP_DIR MAP MAP_BESIDE_QUILLON
set -euo pipefail
chmls="$1" chmcmd="$2" help_dir="$3" map="$4" beside="$5"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmp -s "$map" "$beside" || fail "the map beside Quillon is not the one built"
if [[ -z "$chmcmd" || "$chmcmd" == *NOTFOUND ]]; then
    [[ ! -e "$help_dir/QuillonHelp.chm" ]] || fail "a help file without chmcmd"
    grep -q "chmcmd was not found" "$help_dir/NOT-BUILT.txt" || fail "the build did not say why there is no help file"
    [[ $failures -eq 0 ]] && echo "help files not built (no chmcmd), as the build said"
    exit $failures
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for chm in QuillonHelp qcl; do
    [[ -s "$help_dir/$chm.chm" ]] || fail "$chm.chm missing"
    "$chmls" --name-only list "$help_dir/$chm.chm" | tr -d '\r' | sed 's/^ *//' > "$work/$chm.list"
    for page in /reference.htm /ref_QuilControl.htm /ref_QuilWindow.htm /ref_QuilApp.htm /help.css; do
        grep -qx "$page" "$work/$chm.list" || fail "$chm.chm lacks $page"
    done
    "$chmls" printwindows "$help_dir/$chm.chm" > "$work/$chm.windows"
    grep -q "Width of the navigation pane in pixels *: 000000F0" "$work/$chm.windows" ||
        fail "$chm.chm's window has no navigation pane width"
done

# The database wizard's own file: its page, nothing of the reference.
[[ -s "$help_dir/Tablemaker.chm" ]] || fail "Tablemaker.chm missing"
"$chmls" --name-only list "$help_dir/Tablemaker.chm" | tr -d '\r' | sed 's/^ *//' > "$work/Tablemaker.list"
grep -qx "/database_wizard.htm" "$work/Tablemaker.list" || fail "Tablemaker.chm lacks its page"
grep -qx "/reference.htm" "$work/Tablemaker.list" && fail "Tablemaker.chm carries the reference"

# Each context number of the map leads to its topic.
(cd "$work" && cp "$help_dir/QuillonHelp.chm" . && "$chmls" extractalias QuillonHelp.chm >/dev/null)
mapped=0
while IFS='=' read -r number topic; do
    number="${number//[$'\r ']/}" topic="${topic//[$'\r ']/}"
    [[ "$number" =~ ^[0-9]+$ ]] || continue
    mapped=$((mapped + 1))
    grep -qx "/$topic" "$work/QuillonHelp.list" || fail "topic $topic of context $number is not in QuillonHelp.chm"
    symbol="$(awk -v n="$number" '$1 == "#define" && $3 == n { print $2 }' "$work/QuillonHelp.h")"
    [[ -n "$symbol" ]] || { fail "context $number is not in QuillonHelp.chm's map"; continue; }
    grep -q "^$symbol=.*/$topic\$" <(tr -d '\r' < "$work/QuillonHelp.ali") || fail "context $number does not lead to $topic"
done < <(sed -n '/^\[Map\]/,/^\[/p' "$map")
[[ $mapped -ge 5 ]] || fail "the map lists only $mapped topics"
for page in /index.htm /create_project.htm /draw_form.htm /bind_event.htm /build_run.htm /menus.htm /database_wizard.htm; do
    grep -qx "$page" "$work/QuillonHelp.list" || fail "QuillonHelp.chm lacks $page"
done
[[ $failures -eq 0 ]] && echo "help files: $mapped mapped topics, $(grep -c '^/ref_' "$work/QuillonHelp.list") reference pages"
exit $failures
