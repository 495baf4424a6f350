#!/usr/bin/env bash
# Sets everything up and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
# The same words as the program's own, before minutes of building that could not be shown.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "ペタリコ for Windows にはデスクトップ環境 (X11、または XWayland のある Wayland) が必要です" \
       "/ ペタリコ for Windows needs a graphical desktop session (X11, or Wayland with XWayland)" >&2
  exit 1
fi
bash scripts/setup.sh
exec ./build/petariko
