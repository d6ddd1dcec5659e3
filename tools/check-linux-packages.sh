#!/usr/bin/env bash
# Checks the Linux release artefacts as a user gets them:
#   - lintian finds no error in the Debian package (its warnings are printed);
#   - every shipped binary needs only the C library, the maths library, the loader and Xlib, with no
#     glibc symbol newer than 2.35, and the package depends on libc6 and libx11-6 alone;
#   - the package holds exactly the files of the expected listing (the plug-ins in /usr/lib/vst3 and
#     /usr/lib/lv2 with the VST3 snapshots and the HTML manual inside, the factory presets in
#     /usr/share/vst3/presets, the renderer in /usr/bin with its manual page, copyright, changelog
#     and user manual), with their modes;
#   - unpacked into a folder of its own, its VST3 and LV2 load and shape audio in the host-level
#     tests, its presets set their values there, and its renderer shapes a file as the plug-in does;
#   - the tarball holds the same files; on a bare system (tools/check-on-bare-system.sh) its install.sh
#     installs, its renderer shapes FLAC, Ogg Vorbis and MP3 files and its plug-ins load, process and
#     open their windows; and its install.sh installs them for one user, installs
#     again over an earlier version, and removes them again (--uninstall) leaving the user's files;
#     the install from source (install-from-build.sh, build-and-install.sh --uninstall) likewise.
# Usage: tools/check-linux-packages.sh ARTEFACTS_DIR BUILD_DIR
#   BUILD_DIR: the Linux Release build whose host-level test program loads the unpacked plug-ins
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check-helpers.sh"
release_check_arguments "$@"
package_name="${short_name,,}"
deb="$artefacts/${package_name}_${version}_amd64.deb"
tarball="$artefacts/$short_name-${version}-linux-x86_64.tar.gz"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "== lintian $(basename "$deb")"
lintian --allow-root --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
check "lintian reports no error" bash -c '! grep -q "^E: " "$1"' _ "$work/lintian.txt"

echo "== what the package holds"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
vst3="./usr/lib/vst3/$product.vst3"
presets="./usr/share/vst3/presets/$vendor/$product"
lv2="./usr/lib/lv2/$product.lv2"
# Every path with its mode and owner, against the listing this check expects: a file added or lost
# shows as a difference, to be accepted on purpose by updating the listing.
expected_listing="$(dirname "${BASH_SOURCE[0]}")/../tests/packages/debian-package-contents.txt"
dpkg-deb --contents "$deb" | awk '{ mode = $1; owner = $2; $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print mode, owner, $0 }' \
    | LC_ALL=C sort -k3 > "$work/listing.txt"
check "the package holds what tests/packages/debian-package-contents.txt lists, and nothing else" \
    diff -u "$expected_listing" "$work/listing.txt"

# Every shipped ELF file needs nothing but the C library (with what glibc splits off), the maths
# library, the dynamic loader and Xlib, and no glibc symbol newer than 2.35 (Ubuntu 22.04's); the
# package depends on exactly the two packages that hold them.
check_portable_binaries() {
    local tree="$1" file needed newest found=0
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file")" = $'\x7fELF' ] || continue
        found=$((found + 1))
        needed="$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')"
        newest="$(objdump -T "$file" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -n 1)"
        echo "${file#"$tree"/}: needs ${needed:-nothing}; newest glibc symbol ${newest:-none}"
        check "${file#"$tree"/} needs only the C library, the maths library, the loader and Xlib" \
            bash -c '! tr " " "\n" <<< "$1" | grep -v -x -e "" -e libc.so.6 -e libm.so.6 -e ld-linux-x86-64.so.2 \
                         -e libX11.so.6 -e libdl.so.2 -e libpthread.so.0 -e librt.so.1' _ "$needed"
        check "${file#"$tree"/} needs no glibc newer than 2.35" \
            bash -c '[ -z "$1" ] || [ "$(printf "%s\n2.35\n" "$1" | sort -V | tail -n 1)" = 2.35 ]' _ "$newest"
    done < <(find "$tree" -type f -print0)
    check "the binaries in $(basename "$tree") were found" test "$found" -ge 3
}
dpkg-deb -x "$deb" "$work/needs"
check_portable_binaries "$work/needs"
check "the package depends on the C library and Xlib, and nothing else" \
    test "$(dpkg-deb --field "$deb" Depends)" = "libc6 (>= 2.35), libx11-6"
# The README and the manual name what the tarball needs, which it installs none of.
for document in README.md docs/manual/en.md; do
    check "$document says the Linux packages need glibc 2.35 and Xlib (libx11-6)" \
        bash -c 'grep -q "glibc 2.35" "$1" && grep -q "libx11-6" "$1"' _ "$(dirname "${BASH_SOURCE[0]}")/../$document"
done

echo "== the unpacked package"
dpkg-deb -x "$deb" "$work/root"
while IFS= read -r path; do
    check "the package holds $path, which the manuals name" test -e "$work/root$path"
done < <(manual_paths /usr/)
renderer="$work/root/usr/bin/pulvex-render"
check "its renderer reports the version" bash -c '[ "$("$1" --version)" = "pulvex-render ($2) $3" ]' _ "$renderer" "$product" "$version"
check "its manual page renders without warnings" \
    bash -c '[ -z "$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>&1 >/dev/null)" ]' _ "$work/root/usr/share/man/man1/pulvex-render.1.gz"
check "its plug-ins and renderer work in the host-level tests" \
    env PULVEX_VST3_BUNDLE="$work/root/${vst3#./}" PULVEX_LV2_BUNDLE="$work/root/${lv2#./}" PULVEX_RENDERER="$renderer" \
        PULVEX_VST3_PRESETS="$work/root/${presets#./}" \
        "$(dirname "$0")/run-selected-tests.sh" 'Formats/HostedPluginTest.*:Vst3Factory.*:RendererAndHost.*' \
        "$build/tests/host/pulvex_host_tests" --gtest_brief=1

check "its LV2 takes typing and keys in jalv, and F1 opens the manual inside it" \
    python3 "$(dirname "$0")/../tests/daw/keys-in-host.py" jalv.gtk3 "$work/root/${lv2#./}" \
        "$build/tools/window-layout/pulvex_window_layout" "$(release_input "$build" PULVEX_LV2_URI)"

echo "== the tarball"
mkdir -p "$work/tarball"
tar -xzf "$tarball" -C "$work/tarball"
unpacked="$work/tarball/$short_name-${version}-linux-x86_64"
check "the tarball holds the same files as the package, and install.sh" \
    bash -c 'diff -r --exclude=install.sh "$1" "$2" && [ -x "$1/install.sh" ]' _ "$unpacked" "$work/root/usr"
check "the tarball's install.sh, renderer and plug-ins work on a bare system" \
    "$(dirname "$0")/check-on-bare-system.sh" "$unpacked" "$build"

# check_user_install NAME UNINSTALL INSTALL...: installs for a user whose home already holds files of
# theirs and of other products, installs again over an earlier version, removes it, and checks that
# nothing of ours is left, that the user's files are, and that a second removal finds nothing to do.
# Both commands run with that home; UNINSTALL is given --uninstall.
check_user_install() {
    local name="$1" uninstall="$2" home="$work/home-$1"
    shift 2
    local install=("$@")
    local presets_folder="$home/.vst3/presets/$vendor/$product" path
    local theirs=(".config/${vendor,,}/suite-settings.txt" ".vst3/presets/$vendor/Another Product/Theirs.vstpreset"
                  ".vst3/Another Plug-in.vst3/Contents/x86_64-linux/Another Plug-in.so" .local/bin/another-tool)
    for path in "${theirs[@]}"; do
        mkdir -p "$(dirname "$home/$path")"
        echo "not ours" > "$home/$path"
    done
    echo "== $name: install"
    check "$name installs for one user" env HOME="$home" PATH="$PATH" "${install[@]}" > "$work/$name-install.txt"
    cat "$work/$name-install.txt"
    for path in ".vst3/$product.vst3/Contents/x86_64-linux/$product.so" ".lv2/$product.lv2/manifest.ttl" \
                ".vst3/$product.vst3/Contents/Resources/Manual/pulvex-manual-en.html" \
                ".lv2/$product.lv2/Manual/pulvex-manual-es.html" \
                ".vst3/presets/$vendor/$product/Punchy Kick.vstpreset" \
                .local/bin/pulvex-render .local/share/man/man1/pulvex-render.1.gz \
                ".local/share/doc/$package_name/pulvex-manual-en.html" ".local/share/doc/$package_name/pulvex-manual-es.pdf"; do
        check "$name put ~/$path in place" test -f "$home/$path"
    done
    check "the renderer $name installed runs" "$home/.local/bin/pulvex-render" --version
    # The manuals' paths in the home folder, but for the one the plug-ins write themselves.
    while IFS= read -r path; do
        check "$name put $path in place, which the manuals name" test -e "$home/${path#\~/}"
    done < <(manual_paths '~/' | grep -v '^~/\.config')

    echo "== $name: install over an earlier version, with presets of the user's"
    # An earlier version's factory preset that this one no longer has, as its install recorded it.
    echo "retired factory preset" > "$presets_folder/Retired.vstpreset"
    echo "$(sha256sum < "$presets_folder/Retired.vstpreset" | cut -d' ' -f1)  .vst3/presets/$vendor/$product/Retired.vstpreset" \
        >> "$home/.local/share/$package_name/installed-files.sha256"
    echo "the user's own" > "$presets_folder/My Kick.vstpreset"
    echo "the user's own" > "$presets_folder/Punchy Kick.vstpreset"
    theirs+=(".vst3/presets/$vendor/$product/My Kick.vstpreset" ".vst3/presets/$vendor/$product/Punchy Kick.vstpreset")
    check "$name installs again" env HOME="$home" PATH="$PATH" "${install[@]}" > "$work/$name-again.txt"
    cat "$work/$name-again.txt"
    check "the earlier version's preset is gone" test ! -e "$presets_folder/Retired.vstpreset"
    check "a factory-named preset the user overwrote stays theirs" grep -qx "the user's own" "$presets_folder/Punchy Kick.vstpreset"
    check "the user's own preset stays" test -f "$presets_folder/My Kick.vstpreset"

    echo "== $name: remove, after the user deleted a file of ours and overwrote a factory preset"
    rm "$home/.local/share/man/man1/pulvex-render.1.gz"
    echo "the user's own" > "$presets_folder/Default.vstpreset"
    theirs+=(".vst3/presets/$vendor/$product/Default.vstpreset")
    check "$name removes what it installed" env HOME="$home" PATH="$PATH" "$uninstall" --uninstall > "$work/$name-uninstall.txt"
    cat "$work/$name-uninstall.txt"
    check "the removal says what it removed, found gone and kept" \
        grep -q "Files removed: [1-9][0-9]*; already gone: 1; kept, as they changed since: 1\.$" "$work/$name-uninstall.txt"
    check "nothing of ours is left, and every file of the user's and of other products is" \
        diff <(printf '%s\n' "${theirs[@]}" | sort) <(cd "$home" && find . -type f -printf '%P\n' | sort)
    check "no folder is left empty" test -z "$(find "$home" -mindepth 1 -type d -empty)"
    check "a second removal finds nothing to remove" \
        bash -c 'env HOME="$1" PATH="$PATH" "$2" --uninstall | grep -q "^Nothing to remove"' _ "$home" "$uninstall"
}
check_user_install tarball "$unpacked/install.sh" sh "$unpacked/install.sh"
# The install from source goes through the same script, from a tree this build packs.
check_user_install source "$(dirname "$0")/build-and-install.sh" "$(dirname "$0")/install-from-build.sh" "$build"

finish_checks "Linux packages"
