#!/usr/bin/env bash
# Remakes the game's images, sprite sheets, bitmap fonts, sound effects and music under resources/
# from the sources in art/ and the tools of tools/art/. The same inputs give the same files.
#
# Usage: tools/art/build.sh (from anywhere). TD_ART_TOOLS names the folder of the built tools
# (td_sheetpack, td_fontgen, td_sfxgen, td_tojpeg); by default build/tools/art. The CMake target `art`
# builds the tools and runs this script.
# Needs rsvg-convert (librsvg2-bin), lame, and the DejaVu fonts (fonts-dejavu-core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tools="${TD_ART_TOOLS:-$root/build/tools/art}"
art="$root/art"
res="$root/resources"
fonts=/usr/share/fonts/truetype/dejavu

for tool in td_sheetpack td_fontgen td_sfxgen td_tojpeg; do
  if [ ! -x "$tools/$tool" ]; then
    echo "build.sh: $tools/$tool is missing; build it first (cmake --build build --target art)" >&2
    exit 1
  fi
done
for program in rsvg-convert lame; do
  command -v "$program" >/dev/null || { echo "build.sh: $program is not installed (see setup.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# render SVG PNG [STYLESHEET]
render() {
  if [ $# -eq 3 ]; then
    rsvg-convert --stylesheet "$3" "$1" -o "$2"
  else
    rsvg-convert "$1" -o "$2"
  fi
}

# Renders every SVG of a folder into OUT, one PNG per frame. A NAME.anim.svg holds its frames as
# groups of class "frame fN"; frame N becomes NAME01.png, NAME02.png, ...
render_folder() {
  local src="$1" out="$2"
  mkdir -p "$out"
  for svg in "$src"/*.svg; do
    local name
    name="$(basename "$svg" .svg)"
    if [[ "$name" == *.anim ]]; then
      name="${name%.anim}"
      local count
      count="$(grep -o 'class="frame f[0-9]*"' "$svg" | sort -u | wc -l)"
      for ((i = 1; i <= count; i++)); do
        printf '.frame { display: none; } .f%d { display: inline; }\n' "$i" > "$work/frame.css"
        render "$svg" "$(printf '%s/%s%02d.png' "$out" "$name" "$i")" "$work/frame.css"
      done
    else
      render "$svg" "$out/$name.png"
    fi
  done
}

# Sprite sheets: source folder → sheet.
sheets=(
  "sheets/ui:images/ui/ui.plist"
  "sheets/title:images/title/title.plist"
  "sheets/units:images/gamescene/units.plist"
  "sheets/interface:images/gamescene/interface.plist"
)
rm -rf "$res/images/ui" "$res/images/title" "$res/images/gamescene" "$res/images/maps"
for entry in "${sheets[@]}"; do
  src="${entry%%:*}" sheet="${entry#*:}"
  frames="$work/frames/$src"
  render_folder "$art/$src" "$frames"
  mkdir -p "$(dirname "$res/$sheet")"
  "$tools/td_sheetpack" "$res/$sheet" "$frames"/*.png
done

# Plain images: art/plain/PATH.svg → resources/images/PATH.png.
while IFS= read -r svg; do
  rel="${svg#"$art/plain/"}"
  out="$res/images/${rel%.svg}.png"
  mkdir -p "$(dirname "$out")"
  render "$svg" "$out"
done < <(find "$art/plain" -name '*.svg' | sort)
# Level maps are also looked up as JPEG.
for png in "$res"/images/maps/map*.png; do
  "$tools/td_tojpeg" "$png" "${png%.png}.jpg" 90
done
# Single images that other screens name by file: untrimmed copies of frames of the ui sheet.
mkdir -p "$res/images/maings"
cp "$work/frames/sheets/ui/spinner.png" "$res/images/loading.png"
cp "$work/frames/sheets/ui/loading_frame.png" "$res/images/maings/progbar1.png"
cp "$work/frames/sheets/ui/loading_fill.png" "$res/images/maings/progbar2.png"

# Bitmap fonts.
mkdir -p "$res/fonts"
outline=3d2817
"$tools/td_fontgen" --ttf "$fonts/DejaVuSans-Bold.ttf" --face "DejaVu Sans" --bold --size 36 \
  --out "$res/fonts/whitefont1.fnt"
"$tools/td_fontgen" --ttf "$fonts/DejaVuSans-Bold.ttf" --face "DejaVu Sans" --bold --size 48 --outline 4 \
  --outline-colour "$outline" --out "$res/fonts/gamefont_stroke.fnt"
"$tools/td_fontgen" --ttf "$fonts/DejaVuSans.ttf" --face "DejaVu Sans" --size 32 \
  --out "$res/fonts/helvetica.fnt"
"$tools/td_fontgen" --ttf "$fonts/DejaVuSans.ttf" --face "DejaVu Sans" --size 32 --outline 3 \
  --outline-colour "$outline" --out "$res/fonts/helveticastoke.fnt"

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
