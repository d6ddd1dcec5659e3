#!/usr/bin/env bash
# Checks the Linux release artefacts as a user gets them:
#   - lintian finds no error in the Debian package (its warnings are printed);
#   - the package holds what belongs where (the plug-ins in /usr/lib/vst3 and /usr/lib/lv2 with the
#     VST3 snapshots, the factory presets in /usr/share/vst3/presets, the renderer in /usr/bin with
#     its manual page, copyright and changelog) and nothing outside /usr;
#   - unpacked into a folder of its own, its VST3 and LV2 load and shape audio in the host-level
#     tests, its presets set their values there, and its renderer shapes a file as the plug-in does;
#   - the tarball holds the same files, and its install.sh installs them for one user.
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
dpkg-deb --contents "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' > "$work/contents.txt"
vst3="./usr/lib/vst3/$product.vst3"
presets="./usr/share/vst3/presets/$vendor/$product"
lv2="./usr/lib/lv2/$product.lv2"
for path in "$vst3/Contents/x86_64-linux/$product.so" \
            "$vst3/Contents/Resources/Snapshots/${class_id}_snapshot.png" \
            "$vst3/Contents/Resources/Snapshots/${class_id}_snapshot_2.0x.png" \
            "$lv2/lib$product.so" "$lv2/manifest.ttl" "$lv2/dsp.ttl" "$lv2/ui.ttl" "$lv2/presets.ttl" \
            "$presets/Default.vstpreset" "$presets/Punchy Kick.vstpreset" \
            ./usr/bin/pulvex-render ./usr/share/man/man1/pulvex-render.1.gz \
            "./usr/share/doc/$package_name/copyright" "./usr/share/doc/$package_name/changelog.gz" \
            "./usr/share/doc/$package_name/pulvex-manual-en.html" "./usr/share/doc/$package_name/pulvex-manual-es.html" \
            "./usr/share/doc/$package_name/pulvex-manual-en.pdf" "./usr/share/doc/$package_name/pulvex-manual-es.pdf"; do
    check "the package holds ${path#.}" grep -qxF "$path" "$work/contents.txt"
done
check "the package holds nothing outside /usr" bash -c '! grep -v -e "^\./$" -e "^\./usr/" "$1"' _ "$work/contents.txt"

# The Debian package that holds each library a shipped binary of the unpacked package needs, one a line.
needed_packages() {
    local binary library
    for binary in "$@"; do
        readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
    done | sort -u | while read -r library; do
        dpkg -S "*/$library" 2>/dev/null | grep -v -e '^lib32' -e '^libx32' -e ':i386' \
            | grep -e 'x86_64-linux-gnu/' -e '/lib64/' | head -n 1 | cut -d: -f1 | grep . ||
            echo "no package holds $library"
    done | sort -u
}
dpkg-deb -x "$deb" "$work/needs"
needed="$(needed_packages "$work/needs/${vst3#./}/Contents/x86_64-linux/$product.so" "$work/needs/${lv2#./}/lib$product.so" \
                          "$work/needs/usr/bin/pulvex-render")"
echo "the shipped binaries need: $(tr '\n' ' ' <<< "$needed")"
depends="$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | awk '{ print $1 }' | sort -u)"
while read -r package; do
    check "the package depends on $package, which holds a library it links" grep -qxF "$package" <<< "$depends"
done <<< "$needed"
# The README names them for the tarball, which installs none: glibc as such, the others by package.
readme_libraries="$(sed -n '/tar\.gz/,/^$/p' "$(dirname "${BASH_SOURCE[0]}")/../README.md")"
while read -r package; do
    [ "$package" = libc6 ] && continue
    check "the README's tarball section names $package" grep -qwF "$package" <<< "$readme_libraries"
done <<< "$needed"

echo "== the unpacked package"
dpkg-deb -x "$deb" "$work/root"
renderer="$work/root/usr/bin/pulvex-render"
check "its renderer reports the version" bash -c '[ "$("$1" --version)" = "pulvex-render ($2) $3" ]' _ "$renderer" "$product" "$version"
check "its manual page renders without warnings" \
    bash -c '[ -z "$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>&1 >/dev/null)" ]' _ "$work/root/usr/share/man/man1/pulvex-render.1.gz"
check "its plug-ins and renderer work in the host-level tests" \
    env PULVEX_VST3_BUNDLE="$work/root/${vst3#./}" PULVEX_LV2_BUNDLE="$work/root/${lv2#./}" PULVEX_RENDERER="$renderer" \
        PULVEX_VST3_PRESETS="$work/root/${presets#./}" \
        "$(dirname "$0")/run-selected-tests.sh" 'Formats/HostedPluginTest.*:Vst3Factory.*:RendererAndHost.*' \
        "$build/tests/host/pulvex_host_tests" --gtest_brief=1

echo "== the tarball"
mkdir -p "$work/tarball"
tar -xzf "$tarball" -C "$work/tarball"
unpacked="$work/tarball/$short_name-${version}-linux-x86_64"
check "the tarball holds the same files as the package, and install.sh" \
    bash -c 'diff -r --exclude=install.sh "$1" "$2" && [ -x "$1/install.sh" ]' _ "$unpacked" "$work/root/usr"
mkdir -p "$work/home"
check "install.sh installs for one user" env HOME="$work/home" PATH="$PATH" sh "$unpacked/install.sh"
for path in ".vst3/$product.vst3/Contents/x86_64-linux/$product.so" ".lv2/$product.lv2/manifest.ttl" \
            ".vst3/presets/$vendor/$product/Punchy Kick.vstpreset" \
            .local/bin/pulvex-render .local/share/man/man1/pulvex-render.1.gz \
            ".local/share/doc/$package_name/pulvex-manual-en.html" ".local/share/doc/$package_name/pulvex-manual-es.pdf"; do
    check "install.sh put ~/$path in place" test -f "$work/home/$path"
done
check "the renderer it installed runs" "$work/home/.local/bin/pulvex-render" --version

finish_checks "Linux packages"
