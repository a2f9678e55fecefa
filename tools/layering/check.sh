#!/usr/bin/env bash
# Checks the include layering of the product code and prints every include that breaks it:
#   engine <- platform <- ml <- support <- game <- scenes <- online <- app
# A folder includes only itself and the folders to its left. server/ stands alone (only server/).
# The headless core (engine/ without engine/desktop/) and every layer up to online/ use no SDL or GL
# headers and nothing of engine/desktop/. Product code includes nothing of tests/, bench/ or tools/.
#
# Usage: tools/layering/check.sh [source root]. Exit status 1 when something breaks the layering.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
cd "$root"

layers=(engine platform ml support game scenes online app)
failures=0

report() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# The folders a layer may include: itself and those below it.
allowed_for() {
  local layer="$1" allowed=() name
  if [ "$layer" = server ]; then
    echo server
    return
  fi
  for name in "${layers[@]}"; do
    allowed+=("$name")
    [ "$name" = "$layer" ] && break
  done
  echo "${allowed[*]}"
}

# Every quoted include of the folder's sources: "file:line:folder/rest".
quoted_includes() {
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$1" 2>/dev/null |
    sed -E 's/^([^:]+:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/' || true
}

check_layer() {
  local layer="$1" allowed where target top
  allowed=" $(allowed_for "$layer") "
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    where="${line%:*}"
    target="${line##*:}"
    top="${target%%/*}"
    # A file next to the includer ("Foo.h") or a third-party header with a folder of its own.
    [ "$top" = "$target" ] && continue
    case " ${layers[*]} server tests bench tools " in
      *" $top "*) ;;
      *) continue ;;
    esac
    if [[ "$allowed" != *" $top "* ]]; then
      report "$where" "$layer/ includes \"$target\" ($layer/ may include only:$allowed)"
    elif [ "$top" = engine ] && [[ "$target" == engine/desktop/* ]] && [ "$layer" != app ] &&
      [[ "$where" != engine/desktop/* ]]; then
      report "$where" "$layer/ includes \"$target\" (the desktop backend is for app/ only)"
    fi
  done < <(quoted_includes "$layer")
}

# SDL and GL stay in the desktop backend and the app that chooses it.
check_graphics() {
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|GLES2/|GLES3/|GL/|EGL/)' \
    engine platform ml support game scenes online 2>/dev/null | grep -v '^engine/desktop/' || true)
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    report "${line%%:*}:$(echo "$line" | cut -d: -f2)" "SDL or GL outside engine/desktop/ and app/"
  done <<<"$hits"
}

for layer in "${layers[@]}" server; do
  [ -d "$layer" ] && check_layer "$layer"
done
check_graphics

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures include(s) break the layering" >&2
  exit 1
fi
echo "layering: ok"
