#!/usr/bin/env bash
# check-layers.sh [ROOT]: fails when a source includes a header of a layer
# above its own. The platform layers, lowest first:
#   rtl <- classes <- os <- graphics <- controls <- display
# A platform file includes only its own layer and those below; components
# include the platform and components; the platform never includes
# components/ or app/, and components never include app/.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
layers=(rtl classes os graphics controls display)

rank() {   # rank of a folder under the tree: platform layers 0-5, components 6, app 7
  case $1 in
    platform/*)
      local name=${1#platform/}; name=${name%%/*}
      for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$name" ] && { echo "$i"; return; }
      done
      echo 99 ;;   # an unknown platform folder: report it
    components/*) echo 6 ;;
    app/*) echo 7 ;;
    *) echo -1 ;;   # tools, tests, fuzz: anything goes
  esac
}

status=0
cd "$root"
while IFS= read -r file; do
  own=$(rank "$file")
  [ "$own" -lt 0 ] && continue
  if [ "$own" -eq 99 ]; then
    echo "$file: folder is not a known layer" >&2
    status=1
    continue
  fi
  while IFS= read -r line; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${line#*:}")
    theirs=$(rank "$target")
    if [ "$theirs" -gt "$own" ]; then
      echo "$file:${line%%:*}: includes $target, a layer above its own" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find platform components app -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
exit "$status"
