#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use: the layers point down only
# (app -> editor, recording -> render -> model; platform/ knows nothing above it).
#   check-layers.sh [SRC]      checks SRC (default: the tree's src/)
#   check-layers.sh --self-test
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Each folder below src/ that holds code, and the folders its files may include from.
rules=(
  "model: model"
  "platform/media: platform/media"
  "platform/desktop: platform/desktop"
  "platform/gpu: platform/gpu"
  "platform/pulse: platform/pulse platform/media"
  "platform/capture: platform/capture platform/media platform/pulse platform/desktop"
  "render: render model platform"
  "recording: recording render model platform"
  "editor: editor render model platform"
  "app: app editor recording render model platform"
)
projectFolders='model|platform|render|recording|editor|app'

check() {
  local src=$1 status=0 rule layer allowed pattern hit folder
  for rule in "${rules[@]}"; do
    layer=${rule%%:*}
    allowed=${rule#*: }
    [ -d "$src/$layer" ] || continue
    pattern=$(printf '%s/\n' $allowed | paste -sd '|')
    while IFS= read -r hit; do
      echo "$hit: $layer may include only from: $allowed"
      status=1
    done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](($projectFolders)/|\.\./)" \
               --include='*.h' --include='*.cpp' "$src/$layer" | grep -vE "include[[:space:]]*[<\"]($pattern)" || true)
  done
  # A folder without a rule would go unchecked.
  while IFS= read -r folder; do
    folder=${folder#"$src/"}
    local known=0
    for rule in "${rules[@]}"; do
      layer=${rule%%:*}
      [[ $folder == "$layer" || $folder == "$layer"/* ]] && known=1
    done
    if [ "$known" -eq 0 ]; then
      echo "$src/$folder: code in a folder that no layer rule covers"
      status=1
    fi
  done < <(find "$src" -name '*.cpp' -o -name '*.h' | xargs -r -n1 dirname | sort -u)
  return $status
}

selfTest() {
  local work failures=0 expected file include
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  # expected result, file, its include
  local cases=(
    "fail model/A.h render/B.h"
    "fail model/A.h platform/capture/B.h"
    "fail platform/media/A.cpp model/B.h"
    "fail platform/media/A.cpp platform/capture/B.h"
    "fail platform/media/A.cpp platform/pulse/B.h"
    "fail platform/pulse/A.cpp platform/capture/B.h"
    "fail render/A.cpp recording/B.h"
    "fail render/sub/A.cpp <app/B.h>"
    "fail render/A.cpp ../recording/B.h"
    "fail recording/A.cpp editor/B.h"
    "fail extra/A.cpp model/B.h"
    "pass recording/A.cpp platform/capture/B.h"
    "pass platform/capture/A.cpp platform/media/B.h"
    "pass platform/capture/A.cpp platform/pulse/B.h"
    "pass app/A.cpp recording/B.h"
    "pass render/A.cpp B.h"
  )
  for c in "${cases[@]}"; do
    read -r expected file include <<<"$c"
    rm -rf "${work:?}"/*
    mkdir -p "$work/$(dirname "$file")"
    case $include in
      \<*) echo "#include $include" >"$work/$file" ;;
      *) echo "#include \"$include\"" >"$work/$file" ;;
    esac
    if check "$work" >/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$expected" ]; then
      echo "self-test: $file including $include should $expected"
      failures=1
    fi
  done
  return $failures
}

if [ "${1:-}" = "--self-test" ]; then
  selfTest
else
  check "${1:-$top/src}"
fi
