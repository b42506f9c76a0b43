# shellcheck shell=bash
# Sourced by setup.sh and by e2e.sh: finds ImageMagick's convert by what it does. A
# command named convert may be something else (GraphicsMagick's, or a stand-in that
# knows a format or two), so each candidate runs what the end-to-end test asks of it.

# is_imagemagick COMMAND: COMMAND reads an XWD picture into mpr:, gives a pixel as RRGGBB
# with %[hex:p{X,Y}] and a cropped rectangle's checksum with %#, each in a \( ... +delete \)
# group, and writes nothing with null:, as e2e.sh's measure does. What it printed on
# failure is left in $imagemagick_says.
is_imagemagick() {
    local folder status
    folder=$(mktemp -d) || return 1
    timeout 20 "$1" -size 3x1 xc:'#ECE9D8' -fill white -draw 'point 1,0' "xwd:$folder/probe.xwd" \
        </dev/null >"$folder/out" 2>"$folder/err" \
        && timeout 20 "$1" "$folder/probe.xwd" -write mpr:probe \
            \( mpr:probe -format '%[hex:p{0,0}]\n' -write info: +delete \) \
            \( mpr:probe -format '%[hex:p{1,0}]\n' -write info: +delete \) \
            \( mpr:probe -crop 1x1+0+0 +repage -format '%#\n' -write info: +delete \) \
            \( mpr:probe -crop 1x1+2+0 +repage -format '%#\n' -write info: +delete \) \
            \( mpr:probe -crop 1x1+1+0 +repage -format '%#\n' -write info: +delete \) \
            null: </dev/null >"$folder/out" 2>"$folder/err"
    status=$?
    local lines=()
    mapfile -t lines <"$folder/out"
    imagemagick_says=$(head -n 1 "$folder/err")
    rm -rf "$folder"
    [ "$status" = 0 ] || return 1
    # Beige, white; the two beige pixels' checksums alike, the white one's another.
    if [ "${lines[*]:0:2}" = "ECE9D8 FFFFFF" ] && [ ${#lines[@]} = 5 ] && [ -n "${lines[2]}" ] \
        && [ "${lines[2]}" = "${lines[3]}" ] && [ "${lines[2]}" != "${lines[4]}" ]; then
        return 0
    fi
    imagemagick_says="it measured \"${lines[*]}\" where ImageMagick measures \"ECE9D8 FFFFFF\" and checksums"
    return 1
}

# find_imagemagick: the first that passes is_imagemagick of each convert on PATH, then of
# the names ImageMagick's packages also install; sets $imagemagick_convert to it. Each
# one that failed is described in $imagemagick_rejected, a line each.
find_imagemagick() {
    local name candidate seen tried=()
    imagemagick_convert='' imagemagick_rejected=()
    for name in convert convert-im6.q16 convert-im6 convert-im7.q16 convert-im7 magick; do
        while read -r candidate; do
            [ -n "$candidate" ] || continue
            for seen in "${tried[@]}"; do [ "$candidate" -ef "$seen" ] && continue 2; done
            tried+=("$candidate")
            if is_imagemagick "$candidate"; then
                # shellcheck disable=SC2034 # read by the scripts that source this file
                imagemagick_convert=$candidate
                return 0
            fi
            imagemagick_rejected+=("$candidate is not ImageMagick's convert: ${imagemagick_says:-it failed and said nothing}")
        done < <(type -ap "$name")
    done
    return 1
}
