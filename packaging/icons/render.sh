#!/usr/bin/env bash
# Renders the PNG sizes of the icons from their SVG (rsvg-convert, Debian
# package librsvg2-bin). The PNGs are kept in the repository so that a build
# needs no renderer; run this after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  name=${svg%.svg}
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/${name}.png"
  done
done
