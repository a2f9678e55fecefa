#!/usr/bin/env bash
# Remakes the game's images, sprite sheets, bitmap fonts, sound effects and music under resources/
# from the sources in art/ and the tools of tools/art/. The same inputs give the same files.
#
# Usage: tools/art/build.sh (from anywhere). TD_ART_TOOLS names the folder of the built tools
# (td_sheetpack, td_fontgen, td_sfxgen, td_tojpeg); by default build/tools/art. The CMake target `art`
# builds the tools and runs this script.
# Needs rsvg-convert (librsvg2-bin), pngquant, lame, and the DejaVu fonts (fonts-dejavu-core).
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
for program in rsvg-convert pngquant lame; do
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

# Renders the frames of a NAME.frames.svg into OUT: every group of class "frame" with an id becomes the
# frame named by that id (id="creep_runner_walk_0_01" gives creep_runner_walk_0_01.png). Four renders run
# at a time.
render_named_frames() {
  local svg="$1" out="$2" css="$work/css/$(basename "$1" .svg)"
  mkdir -p "$css"
  grep -o '<g class="frame" id="[^"]*"' "$svg" | sed 's/.*id="\([^"]*\)"/\1/' | sort -u |
    while IFS= read -r id; do
      printf '.frame { display: none; } #%s { display: inline; }\n' "$id" > "$css/$id.css"
      printf '%s\0%s\0%s\0' "$css/$id.css" "$svg" "$out/$id.png"
    done | xargs -0 -n 3 -P 4 sh -c 'rsvg-convert --stylesheet "$0" "$1" -o "$2"'
}

# Renders every SVG of a folder into OUT, one PNG per frame. A NAME.anim.svg holds its frames as
# groups of class "frame fN"; frame N becomes NAME01.png, NAME02.png, ... A NAME.frames.svg names its
# frames itself (render_named_frames).
render_folder() {
  local src="$1" out="$2"
  mkdir -p "$out"
  for svg in "$src"/*.svg; do
    local name
    name="$(basename "$svg" .svg)"
    if [[ "$name" == *.frames ]]; then
      render_named_frames "$svg" "$out"
    elif [[ "$name" == *.anim ]]; then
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
# Packer options of a sheet. The battle's units stay within 2048 pixels a side, a size every phone
# takes; the effects whose frames the battle names under keys of their own are more property lists on
# the units' texture (--part LIST PREFIXES), so that they draw in the same batch.
declare -A sheet_options=(
  ["images/gamescene/units.plist"]="--max-side 2048 --part splash.plist splash1_ --part fire2.plist fire2_
    --part electro.plist electro_ --part lighting.plist lighting --part healing.blue.plist hill_blue_
    --part healing.red.plist hill_red"
)
rm -rf "$res/images/ui" "$res/images/title" "$res/images/gamescene" "$res/images/maps" "$res/images/effects"
for entry in "${sheets[@]}"; do
  src="${entry%%:*}" sheet="${entry#*:}"
  frames="$work/frames/$src"
  render_folder "$art/$src" "$frames"
  mkdir -p "$(dirname "$res/$sheet")"
  # shellcheck disable=SC2086 # the options are words
  "$tools/td_sheetpack" "$res/$sheet" ${sheet_options[$sheet]:-} "$frames"/*.png
done

# Plain images: art/plain/PATH.svg → resources/images/PATH.png; SVGs under a parts/ folder only hold
# pieces that others use.
while IFS= read -r svg; do
  rel="${svg#"$art/plain/"}"
  out="$res/images/${rel%.svg}.png"
  mkdir -p "$(dirname "$out")"
  render "$svg" "$out"
done < <(find "$art/plain" -name '*.svg' -not -path '*/parts/*' | sort)
# Level maps are looked up as JPEG, and only kept so: a PNG of a whole map is twice the size.
for png in "$res"/images/maps/map*.png; do
  "$tools/td_tojpeg" "$png" "${png%.png}.jpg" 90
  rm "$png"
done
# Single images that other screens name by file: untrimmed copies of frames of the ui sheet.
mkdir -p "$res/images/maings"
cp "$work/frames/sheets/ui/spinner.png" "$res/images/loading.png"
cp "$work/frames/sheets/ui/loading_frame.png" "$res/images/maings/progbar1.png"
cp "$work/frames/sheets/ui/loading_fill.png" "$res/images/maings/progbar2.png"
# The battle names the tower places and the ice of freezing shots by file as well.
units="$work/frames/sheets/units"
mkdir -p "$res/images/gamescene/active_slot" "$res/images/effects"
for png in "$units"/tower_place_active_*.png; do
  cp "$png" "$res/images/gamescene/active_slot/active_slot_${png##*_}"
done
cp "$units/tower_place_inactive.png" "$res/images/gamescene/unactive_slot.png"
for name in ice_block ice1 ice2 ice3; do
  cp "$units/$name.png" "$res/images/effects/$name.png"
done
# The battle's images go down to 256 colours with alpha: on this art that looks the same and takes a
# quarter of the room.
for png in "$res"/images/gamescene/units.png "$res"/images/gamescene/circle.png "$res"/images/gamescene/*slot*.png \
    "$res"/images/gamescene/active_slot/*.png "$res"/images/effects/*.png; do
  pngquant --speed 1 --force --output "$png" "$png"
done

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
