#!/usr/bin/env bash
# Remakes the game's images, sprite sheets, bitmap fonts, sound effects and music under resources/
# from the sources in art/ and the tools of tools/art/. The same inputs give the same files.
#
# Usage: tools/art/build.sh (from anywhere). TD_ART_TOOLS names the folder of the built tools
# (td_sheetpack, td_fontgen, td_sfxgen, td_tojpeg); by default build/tools/art. The CMake target `art`
# builds the tools and runs this script.
# Needs rsvg-convert (librsvg2-bin), pngquant, lame, the DejaVu fonts (fonts-dejavu-core) and Comfortaa
# (fonts-comfortaa).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tools="${TD_ART_TOOLS:-$root/build/tools/art}"
art="$root/art"
res="$root/resources"
fonts=/usr/share/fonts/truetype/dejavu
display=/usr/share/fonts/truetype/comfortaa

for tool in td_sheetpack td_fontgen td_sfxgen td_tojpeg; do
  if [ ! -x "$tools/$tool" ]; then
    echo "build.sh: $tools/$tool is missing; build it first (cmake --build build --target art)" >&2
    exit 1
  fi
done
for program in rsvg-convert pngquant lame; do
  command -v "$program" >/dev/null || { echo "build.sh: $program is not installed (see setup.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# render SVG PNG ZOOM [STYLESHEET]
render() {
  if [ $# -eq 4 ]; then
    rsvg-convert --zoom "$3" --stylesheet "$4" "$1" -o "$2"
  else
    rsvg-convert --zoom "$3" "$1" -o "$2"
  fi
}

# conf_values FILE KEY: the rest of every line "KEY ..." of a folder's .conf file (# starts a comment).
conf_values() {
  [ -f "$1" ] || return 0
  sed -e 's/#.*//' "$1" | awk -v key="$2" '$1 == key { $1 = ""; sub(/^ +/, ""); print }'
}

# conf_has FILE KEY: whether the folder's .conf file has a line "KEY".
conf_has() {
  [ -f "$1" ] && sed -e 's/#.*//' "$1" | awk -v key="$2" '$1 == key { found = 1 } END { exit !found }'
}

# The scales a folder is rendered at: its "scales" line, else 1 and 2.
scales_of() {
  local scales
  scales="$(conf_values "$1" scales | head -n 1)"
  echo "${scales:-1 2}"
}

# Renders the frames of a NAME.frames.svg into OUT at ZOOM: every group of class "frame" with an id
# becomes the frame named by that id (id="creep_runner_walk_0_01" gives creep_runner_walk_0_01.png).
# Four renders run at a time.
render_named_frames() {
  local svg="$1" out="$2" zoom="$3" css="$work/css/$(basename "$1" .svg)"
  mkdir -p "$css"
  grep -o '<g class="frame" id="[^"]*"' "$svg" | sed 's/.*id="\([^"]*\)"/\1/' | sort -u |
    while IFS= read -r id; do
      printf '.frame { display: none; } #%s { display: inline; }\n' "$id" > "$css/$id.css"
      printf '%s\0%s\0%s\0' "$css/$id.css" "$svg" "$out/$id.png"
    done | xargs -0 -n 3 -P 4 sh -c 'rsvg-convert --zoom "$0" --stylesheet "$1" "$2" -o "$3"' "$zoom"
}

# Renders every SVG of a folder into OUT at ZOOM, one PNG per frame. A NAME.anim.svg holds its frames as
# groups of class "frame fN"; frame N becomes NAME01.png, NAME02.png, ... A NAME.press.svg is a button:
# NAME.png shows it as it is, NAME_pressed.png with the stylesheet class "pressed" on (its groups of
# class "up" hidden, those of class "down" shown). A NAME.frames.svg names its frames itself
# (render_named_frames).
render_folder() {
  local src="$1" out="$2" zoom="$3"
  mkdir -p "$out"
  for svg in "$src"/*.svg; do
    local name
    name="$(basename "$svg" .svg)"
    if [[ "$name" == *.frames ]]; then
      render_named_frames "$svg" "$out" "$zoom"
    elif [[ "$name" == *.anim ]]; then
      name="${name%.anim}"
      local count
      count="$(grep -o 'class="frame f[0-9]*"' "$svg" | sort -u | wc -l)"
      for ((i = 1; i <= count; i++)); do
        printf '.frame { display: none; } .f%d { display: inline; }\n' "$i" > "$work/frame.css"
        render "$svg" "$(printf '%s/%s%02d.png' "$out" "$name" "$i")" "$zoom" "$work/frame.css"
      done
    elif [[ "$name" == *.press ]]; then
      name="${name%.press}"
      printf '.down { display: none; }\n' > "$work/up.css"
      printf '.up { display: none; }\n' > "$work/down.css"
      render "$svg" "$out/$name.png" "$zoom" "$work/up.css"
      render "$svg" "$out/${name}_pressed.png" "$zoom" "$work/down.css"
    else
      render "$svg" "$out/$name.png" "$zoom"
    fi
  done
}

# quantise PNG: down to 256 colours with alpha, in place; on this art that looks the same at a quarter
# of the size.
quantise() {
  pngquant --speed 1 --force --output "$1" "$1"
}

# Sprite sheets: every folder art/sheets/NAME with a sheet.conf (see art/README.md).
rm -rf "$res/images/ui" "$res/images/title" "$res/images/gamescene" "$res/images/maps" "$res/images/effects"
for conf in "$art"/sheets/*/sheet.conf; do
  src="$(dirname "$conf")"
  name="$(basename "$src")"
  sheet="$(conf_values "$conf" sheet | head -n 1)"
  if [ -z "$sheet" ]; then
    echo "build.sh: $conf names no sheet" >&2
    exit 1
  fi
  frames="$work/frames/$name"
  double=()
  for scale in $(scales_of "$conf"); do
    render_folder "$src" "$frames/$scale" "$scale"
    if [ "$scale" = 2 ]; then double=(--double "$frames/2"); fi
  done
  # More property lists on the texture (part LIST PREFIX,...) and a limit to its size (maxside N).
  options=()
  while read -r list prefixes; do
    [ -n "$list" ] && options+=(--part "$list" "$prefixes")
  done < <(conf_values "$conf" part)
  maxside="$(conf_values "$conf" maxside | head -n 1)"
  if [ -n "$maxside" ]; then options+=(--max-side "$maxside"); fi
  mkdir -p "$(dirname "$res/$sheet")"
  "$tools/td_sheetpack" "$res/$sheet" "${double[@]}" "${options[@]}" "$frames/1"/*.png
  # Single frames that screens name by file: untrimmed copies, at each scale.
  while read -r frame target; do
    [ -n "$frame" ] || continue
    mkdir -p "$(dirname "$res/$target")"
    cp "$frames/1/$frame.png" "$res/$target"
    if [ -d "$frames/2" ]; then cp "$frames/2/$frame.png" "$res/${target%.png}@2x.png"; fi
    if conf_has "$conf" quantise; then quantise "$res/$target"; fi
  done < <(conf_values "$conf" copy)
  if conf_has "$conf" quantise; then
    quantise "$res/${sheet%.plist}.png"
    if [ -f "$res/${sheet%.plist}@2x.png" ]; then quantise "$res/${sheet%.plist}@2x.png"; fi
  fi
done

# Plain images: art/plain/PATH.svg → resources/images/PATH.png (and PATH@2x.png); a folder's plain.conf
# may limit its scales, ask for JPEG copies ("jpeg NAME QUALITY"), for a JPEG instead of the PNG
# ("jpegonly NAME QUALITY") and for 256 colours ("quantise NAME"). SVGs under a parts/ folder only hold
# pieces that others use.
while IFS= read -r svg; do
  rel="${svg#"$art/plain/"}"
  conf="$(dirname "$svg")/plain.conf"
  out="$res/images/${rel%.svg}"
  mkdir -p "$(dirname "$out")"
  for scale in $(scales_of "$conf"); do
    suffix=""
    if [ "$scale" = 2 ]; then suffix="@2x"; fi
    render "$svg" "$out$suffix.png" "$scale"
    while read -r image quality; do
      if [ "$image" = "$(basename "$out")" ]; then
        "$tools/td_tojpeg" "$out$suffix.png" "$out$suffix.jpg" "$quality"
      fi
    done < <(conf_values "$conf" jpeg)
    while read -r image quality; do
      if [ "$image" = "$(basename "$out")" ]; then
        "$tools/td_tojpeg" "$out$suffix.png" "$out$suffix.jpg" "$quality"
        rm "$out$suffix.png"
      fi
    done < <(conf_values "$conf" jpegonly)
    while read -r image; do
      if [ "$image" = "$(basename "$out")" ]; then quantise "$out$suffix.png"; fi
    done < <(conf_values "$conf" quantise)
  done
done < <(find "$art/plain" -name '*.svg' -not -path '*/parts/*' | sort)

# Bitmap fonts, each at 1x and at twice the pixels (NAME@2x.fnt).
# bake_font TTF FACE SIZE OUTLINE OUT.fnt [--bold]
bake_font() {
  local ttf="$1" face="$2" size="$3" outline="$4" out="$5"
  shift 5
  local options=("$@")
  if [ "$outline" -gt 0 ]; then options+=(--outline "$outline" --outline-colour 3d2817); fi
  "$tools/td_fontgen" --ttf "$ttf" --face "$face" --size "$size" "${options[@]}" --out "$out"
  options=("$@")
  if [ "$outline" -gt 0 ]; then options+=(--outline $((outline * 2)) --outline-colour 3d2817); fi
  "$tools/td_fontgen" --ttf "$ttf" --face "$face" --size $((size * 2)) "${options[@]}" --out "${out%.fnt}@2x.fnt"
}
rm -rf "$res/fonts"
mkdir -p "$res/fonts"
bake_font "$display/Comfortaa-Bold.ttf" "Comfortaa" 36 0 "$res/fonts/whitefont1.fnt" --bold
bake_font "$display/Comfortaa-Bold.ttf" "Comfortaa" 48 4 "$res/fonts/gamefont_stroke.fnt" --bold
bake_font "$fonts/DejaVuSans.ttf" "DejaVu Sans" 32 0 "$res/fonts/helvetica.fnt"
bake_font "$fonts/DejaVuSans.ttf" "DejaVu Sans" 32 3 "$res/fonts/helveticastoke.fnt"

# Sounds: synthesised to WAV, encoded as mono constant-rate MP3.
mkdir -p "$work/audio/sound" "$work/audio/music"
"$tools/td_sfxgen" "$work/audio"
rm -rf "$res/audio/sound" "$res/audio/music"
mkdir -p "$res/audio/sound" "$res/audio/music"
for wav in "$work"/audio/sound/*.wav; do
  lame --quiet --noreplaygain -m m -b 64 "$wav" "$res/audio/sound/$(basename "$wav" .wav).mp3"
done
for wav in "$work"/audio/music/*.wav; do
  lame --quiet --noreplaygain -m m -b 80 "$wav" "$res/audio/music/$(basename "$wav" .wav).mp3"
done

echo "build.sh: resources remade"
