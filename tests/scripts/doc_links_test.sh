#!/bin/sh
# Every relative link in the documents (README.md, CHANGELOG.md, doc/*.md)
# names a file or folder of the source tree, and a link to a heading
# (FILE.md#heading, #heading) names one that the file has.
#   doc_links_test.sh SOURCE_DIR
set -eu
src=$(cd "$1" && pwd -P)
. "$(dirname "$0")/lib.sh"
make_scratch doc-links

# The link targets of a Markdown file, one a line: inline links and images
# ](target), and reference definitions [name]: target. Fenced code blocks and
# code spans hold no links.
targets() {
    awk '
        /^[ \t]*```/ { fenced = !fenced; next }
        fenced { next }
        {
            line = $0
            gsub(/`[^`]*`/, "", line)
            if (match(line, /^[ \t]*\[[^]]+\]:[ \t]*[^ \t]+/)) {
                def = substr(line, RSTART, RLENGTH)
                sub(/^[ \t]*\[[^]]+\]:[ \t]*/, "", def)
                print def
            }
            while (match(line, /\]\([^)]*\)/)) {
                target = substr(line, RSTART + 2, RLENGTH - 3)
                sub(/^[ \t]+/, "", target)
                sub(/[ \t].*$/, "", target)
                print target
                line = substr(line, RSTART + RLENGTH)
            }
        }' "$1" | sed 's/^<\(.*\)>$/\1/'
}

# The anchors GitHub makes of a Markdown file's headings: lower case, code
# marks and punctuation dropped, blanks as hyphens.
anchors() {
    awk '/^[ \t]*```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
        tr 'A-Z' 'a-z' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

checked=0
: >"$tmp/broken"
for doc in "$src"/README.md "$src"/CHANGELOG.md "$src"/doc/*.md; do
    [ -f "$doc" ] || continue
    name=${doc#"$src"/}
    dir=$(dirname "$doc")
    targets "$doc" >"$tmp/targets"
    while IFS= read -r target; do
        case $target in
            '' | *://* | mailto:*) continue ;;
        esac
        checked=$((checked + 1))
        path=${target%%#*}
        anchor=
        case $target in *'#'*) anchor=${target#*#} ;; esac
        if [ -z "$path" ]; then
            file=$doc
        else
            case $path in
                /*) file=$src$path ;;
                *) file=$dir/$path ;;
            esac
            if [ ! -e "$file" ]; then
                echo "$name: $target: no such file" >>"$tmp/broken"
                continue
            fi
            real=$(cd "$(dirname "$file")" && pwd -P)/$(basename "$file")
            case $real in
                "$src"/*) ;;
                *)
                    echo "$name: $target: outside the repository" >>"$tmp/broken"
                    continue
                    ;;
            esac
        fi
        if [ -n "$anchor" ]; then
            case $file in
                *.md)
                    anchors "$file" | grep -qxF "$anchor" ||
                        echo "$name: $target: no heading for #$anchor" >>"$tmp/broken"
                    ;;
            esac
        fi
    done <"$tmp/targets"
done

if [ -s "$tmp/broken" ]; then
    cat "$tmp/broken" >&2
    fail "$(wc -l <"$tmp/broken") broken links"
fi
[ "$checked" -gt 0 ] || fail "no relative link found in the documents"
echo "$checked relative links resolve"
