#!/usr/bin/env bash
# bench/run.sh [--no-install] [--rounds N] [--build DIR] [--work DIR]
#
# The whole benchmark in one command:
#  1. installs the benchmark's tools and pictures when missing (Debian
#     packages: the wallpapers of plasma-workspace-wallpapers and
#     gnome-backgrounds for the corpus; those of mate-backgrounds,
#     ukui-wallpapers, lomiri-wallpapers-16.04 and lomiri-wallpapers-20.04
#     for the held-out corpus; graphicsmagick, imagemagick, libvips-tools,
#     libjpeg-turbo-progs);
#  2. prepares the corpus (three copies of every wallpaper JPEG file of the
#     first two packages), the held-out corpus (100 files: the JPEG files of
#     the other four packages, copied over and over in a fixed order), the
#     folders for the scale check and the folders of huge pictures, once, in
#     the work folder (default /tmp/rupinako-bench; about 3.6 GB);
#  3. checks that every tile rupinako draws from these pictures is the
#     stretch of the picture decoded whole (tools/sametiles);
#  4. runs rupinako, the peers and the decoding floor in turn, round after
#     round, on the corpus and then on the held-out corpus, each peer making
#     the same 6 x 6 sheets of 100 x 100 tiles, and prints each run's time
#     and peak memory, the medians and the ratios. The floor is entropy
#     decoding alone: djpeg -scale 1/8 of every file, one after the other
#     (no inverse transform beyond the DC, next to no colour work); its user
#     time divided by the cores is what a run split perfectly over the cores
#     could not beat, and rupinako's wall time is compared with it;
#  5. runs rupinako on 39 and on 390 pictures, in turn, for the scale ratio;
#  6. runs rupinako once on each folder of huge pictures and prints its peak
#     memory against the bound (48 MiB plus the largest JPEG file).
# The machine may be busy with other work: compare ratios within one run.
# Needs a build of rupinako, makepictures and sametiles (default: ./build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
work=/tmp/rupinako-bench
rounds=5
install=1
while [ $# -gt 0 ]; do
  case $1 in
    --no-install) install=0 ;;
    --rounds) rounds=$2; shift ;;
    --build) build=$2; shift ;;
    --work) work=$2; shift ;;
    *) echo "usage: $0 [--no-install] [--rounds N] [--build DIR] [--work DIR]" >&2; exit 2 ;;
  esac
  shift
done
rupinako=$build/app/rupinako
makepictures=$build/tools/makepictures/makepictures
sametiles=$build/tools/sametiles/sametiles
for exe in "$rupinako" "$makepictures" "$sametiles"; do
  [ -x "$exe" ] || { echo "missing $exe: build rupinako, makepictures and sametiles first" >&2; exit 1; }
done

# --- 1. tools and pictures -------------------------------------------------
corpus_packages=(plasma-workspace-wallpapers gnome-backgrounds)
heldout_packages=(mate-backgrounds ukui-wallpapers lomiri-wallpapers-16.04 lomiri-wallpapers-20.04)
packages=("${corpus_packages[@]}" "${heldout_packages[@]}" graphicsmagick imagemagick libvips-tools libjpeg-turbo-progs time)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ $install = 1 ] || { echo "missing packages: ${missing[*]}" >&2; exit 1; }
  echo "installing ${missing[*]}"
  SUDO=; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" > /dev/null
fi

# --- 2. folders ------------------------------------------------------------
mkdir -p "$work"
# packaged_jpegs PACKAGE...: the JPEG files the packages install, sorted
# (other packages' pictures in the same folders are left out).
packaged_jpegs() {
  local f
  dpkg -L "$@" | grep -iE '\.jpe?g$' | sort -u | while read -r f; do
    [ -f "$f" ] && [ ! -L "$f" ] && echo "$f"
  done
}
wallpapers() { packaged_jpegs "${corpus_packages[@]}"; }
# copies COUNT FOLDER: COUNT copies of the wallpaper files, in a fixed order.
copies() {
  local count=$1 folder=$2 c n f
  [ -d "$folder" ] && return
  mkdir -p "$folder.tmp"
  for ((c = 1; c <= count; c++)); do
    n=0
    while read -r f; do
      n=$((n + 1))
      cp "$f" "$folder.tmp/$(printf 'c%02d-%02d.jpg' "$c" "$n")"
    done < <(wallpapers)
  done
  mv "$folder.tmp" "$folder"
}
# heldout FOLDER: 100 files, the held-out packages' JPEG files over and over.
heldout() {
  local folder=$1 n=0 f files
  [ -d "$folder" ] && return
  mapfile -t files < <(packaged_jpegs "${heldout_packages[@]}")
  [ ${#files[@]} -gt 0 ] || { echo "no JPEG files in ${heldout_packages[*]}" >&2; exit 1; }
  mkdir -p "$folder.tmp"
  for ((n = 0; n < 100; n++)); do
    f=${files[n % ${#files[@]}]}
    cp "$f" "$folder.tmp/$(printf 'h%03d-%s' "$n" "$(basename "$f")")"
  done
  mv "$folder.tmp" "$folder"
}
# pictures FOLDER COUNT WIDTH HEIGHT KIND: made by makepictures.
pictures() {
  local folder=$1
  [ -d "$folder" ] && return
  mkdir -p "$folder.tmp"
  "$makepictures" "$folder.tmp" "$2" "$3" "$4" "$5"
  mv "$folder.tmp" "$folder"
}
echo "preparing pictures in $work"
copies 3 "$work/corpus"
heldout "$work/heldout"
copies 1 "$work/scale-39"
copies 10 "$work/scale-390"
pictures "$work/huge-jpeg" 1 12000 12000 jpg
pictures "$work/huge-bmp" 1 12000 12000 bmp
if [ ! -d "$work/huge-progressive" ]; then
  # The same picture made progressive without loss: libjpeg holds every
  # coefficient of such a file while it decodes.
  mkdir -p "$work/huge-progressive.tmp"
  jpegtran -progressive -outfile "$work/huge-progressive.tmp/picture0001.jpg" "$work/huge-jpeg/picture0001.jpg"
  mv "$work/huge-progressive.tmp" "$work/huge-progressive"
fi
if [ ! -d "$work/huge-grey-progressive" ]; then
  # Greyscale output is dithered from pixel to pixel: every coefficient counts.
  mkdir -p "$work/huge-grey-progressive.tmp"
  jpegtran -grayscale -progressive -outfile "$work/huge-grey-progressive.tmp/picture0001.jpg" \
    "$work/huge-jpeg/picture0001.jpg"
  mv "$work/huge-grey-progressive.tmp" "$work/huge-grey-progressive"
fi
pictures "$work/bmp-36" 36 6000 4000 bmp
pictures "$work/many-1000" 1000 640 480 jpg
if [ ! -d "$work/jpeg-36x12mb" ]; then
  # Noise does not compress: 3100 x 2400 at quality 92 is about 12 MB.
  mkdir -p "$work/jpeg-36x12mb.tmp"
  gm convert -size 3100x2400 xc:gray +noise Random -quality 92 "$work/jpeg-36x12mb.tmp/noise01.jpg"
  for i in $(seq -w 2 36); do cp "$work/jpeg-36x12mb.tmp/noise01.jpg" "$work/jpeg-36x12mb.tmp/noise$i.jpg"; done
  mv "$work/jpeg-36x12mb.tmp" "$work/jpeg-36x12mb"
fi
echo "corpus: $(ls "$work/corpus" | wc -l) JPEG files, $(du -sh "$work/corpus" | cut -f1)"
echo "held-out corpus: $(ls "$work/heldout" | wc -l) JPEG files, $(du -sh "$work/heldout" | cut -f1)" \
  "($(packaged_jpegs "${heldout_packages[@]}" | wc -l) pictures of ${heldout_packages[*]})"

# Every tile the program draws (fitted at load) must be the stretch of the
# picture decoded whole: checked on every picture of the benchmark.
echo "same tiles, fitted load against whole decoding:"
"$sametiles" "$work"/corpus/*.jpg "$work"/huge-jpeg/*.jpg "$work"/huge-progressive/*.jpg \
  "$work"/huge-grey-progressive/*.jpg "$work"/huge-bmp/*.bmp \
  "$work"/bmp-36/*.bmp \
  "$work"/jpeg-36x12mb/noise01.jpg "$work"/heldout/*.jpg | sed 's/^/  /'
"$sametiles" --size 7x5 "$work"/scale-39/*.jpg | sed 's/^/  /'

# --- 3. rupinako and the peers --------------------------------------------
out=$work/out
# Each runner makes 6 x 6 sheets of 100 x 100 tiles from the JPEG files of a folder.
# (rupinako writes its sheets beside the folder, into the work folder.)
run_rupinako() {
  RUPINAKO_HEADLESS=1 RUPINAKO_OPENER=/bin/true "$rupinako" "$1" > /dev/null
}
run_gm() {
  rm -rf "$out"; mkdir -p "$out"
  gm montage -size 200x200 "$1"/*.jpg -tile 6x6 -geometry '100x100!+0+0' "$out/gm.jpg"
}
run_im() {
  rm -rf "$out"; mkdir -p "$out"
  montage -define jpeg:size=200x200 "$1"/*.jpg -tile 6x6 -geometry '100x100!+0+0' "$out/im.jpg"
}
run_vips() {
  rm -rf "$out"; mkdir -p "$out/tiles"
  vipsthumbnail --size '100x100!' -o "$out/tiles/%s.jpg" "$1"/*.jpg
  local tiles=("$out"/tiles/*.jpg) i sheet=0
  for ((i = 0; i < ${#tiles[@]}; i += 36)); do
    sheet=$((sheet + 1))
    vips arrayjoin "${tiles[*]:i:36}" "$out/vips_$sheet.jpg" --across 6
  done
}
# The decoding floor: every JPEG file of the folder decoded at 1/8 scale, one
# after the other (djpeg then entropy-decodes every coefficient and
# transforms only the DC).
run_floor() {
  local f
  for f in "$1"/*.jpg; do djpeg -scale 1/8 "$f" > /dev/null; done
}
export -f run_rupinako run_gm run_im run_vips run_floor
export rupinako out
cores=$(nproc)

# measure NAME FOLDER: one run; appends "seconds kib user system" to
# $work/times.NAME (wall and CPU seconds, peak memory of the largest process).
measure() {
  local name=$1 folder=$2 line
  if /usr/bin/time -o "$work/last.time" -f '%e %M %U %S' bash -c "run_$name \"\$0\"" "$folder" > /dev/null 2> "$work/last.err"; then
    line=$(tail -1 "$work/last.time")
  else
    echo "$name failed:"; tail -5 "$work/last.err"; line="nan 0 nan nan"
  fi
  echo "$line" >> "$work/times.$name"
  local wall kib user sys
  read -r wall kib user sys <<< "$line"
  printf '  %-9s %6s s  %7d KiB  cpu %6s s\n' "$name" "$wall" "$kib" "$(echo "$user + $sys" | bc -l)"
}
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
ratio() { echo "$1 / $2" | bc -l | cut -c1-5 | sed 's/^\./0./'; }

# compare TITLE FOLDER: rupinako, the peers and the floor in turn, round
# after round, then the medians and the ratios.
compare() {
  local title=$1 folder=$2 name r t m c
  local peers=(rupinako gm im vips floor)
  rm -f "$work"/times.*
  echo
  echo "== $rounds rounds on the $title ($(ls "$folder" | wc -l) files), in turn"
  for ((r = 1; r <= rounds; r++)); do
    echo "round $r"
    for name in "${peers[@]}"; do measure "$name" "$folder"; done
  done
  echo
  echo "medians (time, peak memory, CPU):"
  for name in "${peers[@]}"; do
    t=$(cut -d' ' -f1 "$work/times.$name" | median)
    m=$(cut -d' ' -f2 "$work/times.$name" | median)
    c=$(awk '{print $3 + $4}' "$work/times.$name" | median)
    printf '  %-9s %6.2f s  %6.0f MiB  cpu %6.2f s\n' "$name" "$t" "$(echo "$m / 1024" | bc -l)" "$c"
    eval "median_$name=$t; cpu_$name=$c"
  done
  # The floor's user time alone: what the decoding itself takes.
  floor_user=$(cut -d' ' -f3 "$work/times.floor" | median)
  floor_core=$(echo "$floor_user / $cores" | bc -l)
  echo "ratios: rupinako/gm $(ratio "$median_rupinako" "$median_gm")" \
       "(target <= 0.8), rupinako/im $(ratio "$median_rupinako" "$median_im")" \
       "(target <= 0.6), rupinako/vips $(ratio "$median_rupinako" "$median_vips")"
  printf 'floor: djpeg -scale 1/8 user %.2f s; per core (%d cores) %.2f s\n' "$floor_user" "$cores" "$floor_core"
  echo "rupinako/floor: wall $(ratio "$median_rupinako" "$floor_core") per core (target <= 1.15)," \
       "cpu $(ratio "$cpu_rupinako" "$floor_user") of the floor's user time"
}

compare corpus "$work/corpus"
compare "held-out corpus" "$work/heldout"

# --- 4. scale --------------------------------------------------------------
echo
echo "== scale: 39 and 390 pictures, $rounds rounds in turn"
rm -f "$work"/times.*
for ((r = 1; r <= rounds; r++)); do
  measure rupinako "$work/scale-39"; mv "$work/times.rupinako" "$work/t39.$r"
  measure rupinako "$work/scale-390"; mv "$work/times.rupinako" "$work/t390.$r"
done
t39=$(cat "$work"/t39.* | cut -d' ' -f1 | median)
t390=$(cat "$work"/t390.* | cut -d' ' -f1 | median)
rm -f "$work"/t39.* "$work"/t390.*
echo "medians: 39 pictures $t39 s, 390 pictures $t390 s; ratio $(echo "$t390 / $t39" | bc -l | cut -c1-5) (target <= 10.5)"

# --- 5. memory -------------------------------------------------------------
echo
echo "== peak memory of rupinako (bound: 48 MiB + the largest JPEG file of the folder)"
for set in huge-jpeg huge-progressive huge-grey-progressive huge-bmp bmp-36 jpeg-36x12mb many-1000 corpus heldout; do
  folder=$work/$set
  largest=$(find "$folder" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -printf '%s\n' | sort -n | tail -1)
  largest=${largest:-0}
  rm -f "$work/times.rupinako"
  measure rupinako "$folder" > /dev/null
  kib=$(cut -d' ' -f2 "$work/times.rupinako")
  secs=$(cut -d' ' -f1 "$work/times.rupinako")
  bound=$((48 * 1024 + largest / 1024))
  verdict=within; [ "$kib" -le "$bound" ] || verdict=ABOVE
  printf '  %-21s %7.2f s  peak %7d KiB  bound %7d KiB  %s\n' "$set" "$secs" "$kib" "$bound" "$verdict"
done
rm -rf "$out" "$work"/times.* "$work/last.err" "$work/last.time"
