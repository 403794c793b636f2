#!/bin/sh
# Checks that no layer includes a header of a layer above it: each folder may
# include only itself, the shared headers in include/ and the layers its
# library links (the table below, which follows CMakeLists.txt).
#   tools/check_layers.sh [SOURCE_DIR]
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

allowed() {
  case $1 in
    files) echo "files include" ;;
    utils) echo "utils include" ;;
    store) echo "store files utils include" ;;
    cli) echo "cli store files utils include" ;;
    platform) echo "platform include" ;;
    screen) echo "screen platform include" ;;
    lists) echo "lists screen platform store files utils include" ;;
    defn) echo "defn lists screen platform store files utils include" ;;
    transfer) echo "transfer defn lists screen platform store files utils include" ;;
    app) echo "app cli transfer defn lists screen platform store files utils include" ;;
  esac
}

status=0
for layer in files utils store cli platform screen lists defn transfer app; do
  [ -d "$layer" ] || continue
  ok=$(allowed "$layer")
  # Every quoted include that names a folder: its first part is the layer.
  for file in $(find "$layer" -name '*.h' -o -name '*.cpp' -o -name '*.in'); do
    for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u); do
      case " $ok " in
        *" $used "*) ;;
        *) echo "$file includes from $used/, above or beside $layer/" >&2; status=1 ;;
      esac
    done
  done
done
[ $status -eq 0 ] && echo "layers: no upward include"
exit $status
