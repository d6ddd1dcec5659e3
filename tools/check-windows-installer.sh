#!/usr/bin/env bash
# Checks the Windows release artefacts under Wine, in a fresh 64-bit prefix, as a studio deploying
# by script would meet them:
#   - the installer runs silently (/S) and puts the bundle in %CommonProgramFiles%\VST3 (the 64-bit
#     one, with the HTML manual inside), the factory presets in %ProgramData%\VST3 Presets, the read
#     me, licences, manual, uninstaller and renderer in the program folder, exactly the files of the
#     expected listing, the renderer's folder on the system PATH, and an entry in
#     Windows' list of installed programs;
#   - the installed bundle and presets hold the same bytes as the zip's; the bundle loads and shapes
#     audio from its installed path in the Windows host-level tests, where the installed presets set
#     their values; the renderer runs from the PATH;
#   - installing again over it replaces the bundle whole (a file an older version left is gone) and
#     leaves one copy, one PATH entry; installing again into another folder moves the program's files;
#   - the uninstaller runs silently and leaves neither its files (the factory presets included), its
#     PATH entry nor its registry key, while a preset the user saved beside them and another plug-in
#     in the VST3 folder stay.
# Usage: PULVEX_WINDOW_LAYOUT=TOOL tools/check-windows-installer.sh ARTEFACTS_DIR WINDOWS_BUILD_DIR
#   WINDOWS_BUILD_DIR: the cross build with tests, whose host-level test program loads the bundle
#   and whose host window shows it; TOOL: pulvex_window_layout of a Linux build
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/check-helpers.sh"
release_check_arguments "$@"
setup="$artefacts/$short_name-${version}-windows-x64-setup.exe"
zip="$artefacts/$short_name-${version}-windows-x64.zip"

work="$(mktemp -d)"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# Runs a Windows program and waits until every process it started has ended (an uninstaller
# copies itself elsewhere and runs from there).
run_windows() {
    local status=0
    wine "$@" || status=$?
    wineserver -w
    return "$status"
}
# A Windows environment variable, and a Windows path as this machine sees it. Every check after
# them rests on their answer: one that fails stops the script, saying what Wine said.
wine_answer() { # wine_answer WHAT COMMAND...: the command's output, without carriage returns
    local what="$1" answer status=0
    shift
    answer="$(WINEDEBUG=err+all "$@" 2>"$work/wine-answer.err")" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED: Wine telling $what (status $status); it said:" >&2
        cat "$work/wine-answer.err" >&2
        return "$status"
    fi
    printf '%s\n' "$answer" | tr -d '\r'
}
windows_variable() { wine_answer "%$1%" wine cmd /c "echo %$1%"; }
unix_path() { wine_answer "where $1 is" winepath -u "$1"; }
# A registry query whose "not found" is an answer, not a failure.
registry_query() {
    local answer status=0
    answer="$(wine reg query "$1" /v "$2")" || status=$?
    printf '%s\n' "$answer"
    [ "$status" -eq 0 ] || grep -q "Unable to find" <<< "$answer" || return "$status"
}
registry_value() { # registry_value KEY NAME: the value's data, or nothing where Wine finds none
    wine_answer "$2 of $1" registry_query "$1" "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//Ip"
}

wine wineboot --init >/dev/null 2>&1
wineserver -w
common_files="$(windows_variable CommonProgramFiles)"
common_files_32="$(windows_variable 'CommonProgramFiles(x86)')"
program_files="$(windows_variable ProgramFiles)"
program_data="$(windows_variable ProgramData)"
vst3_folder="$(unix_path "$common_files\\VST3")"
bundle="$vst3_folder/$product.vst3"
program_folder_windows="$program_files\\$vendor\\$short_name"
program_folder="$(unix_path "$program_folder_windows")"
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
environment_key="HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"
start_menu="$(unix_path "$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs\\$product")"
path_entries() { registry_value "$environment_key" Path | tr ';' '\n' | grep -cxiF "$program_folder_windows\\bin" || true; }

# What the user has before installing: a preset saved in the plug-in's preset folder, another plug-in.
presets_windows="$program_data\\VST3 Presets\\$vendor\\$product"
presets="$(unix_path "$presets_windows")"
user_preset="$presets/My Kick.vstpreset"
other_plugin="$vst3_folder/Another Plug-in.vst3/Contents/x86_64-win/Another Plug-in.vst3"
mkdir -p "$(dirname "$user_preset")" "$(dirname "$other_plugin")"
echo "a user's preset" > "$user_preset"
echo "another maker's plug-in" > "$other_plugin"

echo "== silent install"
check "the installer runs silently and succeeds" run_windows "$setup" /S
for file in "$bundle/Contents/x86_64-win/$product.vst3" \
            "$bundle/Contents/Resources/Snapshots/${class_id}_snapshot.png" \
            "$bundle/Contents/Resources/Snapshots/${class_id}_snapshot_2.0x.png" \
            "$program_folder/README.txt" "$program_folder/LICENSE.txt" "$program_folder/ChakraPetch-OFL.txt" \
            "$program_folder/VT323-OFL.txt" "$program_folder/Uninstall.exe" "$program_folder/bin/pulvex-render.exe" \
            "$program_folder/pulvex-manual-en.html" "$program_folder/pulvex-manual-es.html" \
            "$program_folder/pulvex-manual-en.pdf" "$program_folder/pulvex-manual-es.pdf" \
            "$start_menu/$product user manual.lnk" "$start_menu/$product manual de uso.lnk" \
            "$presets/Default.vstpreset" "$presets/Punchy Kick.vstpreset"; do
    check "installed: ${file#"$WINEPREFIX/dosdevices/"}" test -f "$file"
done
while IFS= read -r path; do
    check "installed: $path, which the manuals name" test -e "$(unix_path "$path")"
done < <(manual_paths 'C:\')
# Every installed file, against the listing this check expects: a file added or lost shows as a
# difference, to be accepted on purpose by updating the listing.
installed_listing() {
    (cd "$vst3_folder" && find "$product.vst3" -type f | sed 's|^|%CommonProgramFiles%/VST3/|')
    (cd "$program_folder" && find . -type f -printf '%P\n' | sed 's|^|program folder/|')
    (cd "$presets" && find . -type f ! -name "$(basename "$user_preset")" -printf '%P\n' | sed 's|^|presets/|')
    (cd "$start_menu" && find . -type f -printf '%P\n' | sed 's|^|Start menu/|')
}
check "the installer put what tests/packages/windows-installed-files.txt lists, and nothing else" \
    diff -u "$(dirname "${BASH_SOURCE[0]}")/../tests/packages/windows-installed-files.txt" <(installed_listing | LC_ALL=C sort)
check "nothing in the 32-bit common files" test ! -e "$(unix_path "$common_files_32\\VST3")/$product.vst3"
check "listed in installed programs as $product $version by $vendor" \
    test "$(registry_value "$uninstall_key" DisplayName)|$(registry_value "$uninstall_key" DisplayVersion)|$(registry_value "$uninstall_key" Publisher)" = "$product|$version|$vendor"
check "the entry gives a size and the uninstaller" \
    bash -c '[ -n "$1" ] && [ "$1" != 0x0 ] && [ "$2" = "\"$3\\Uninstall.exe\"" ]' _ \
    "$(registry_value "$uninstall_key" EstimatedSize)" "$(registry_value "$uninstall_key" UninstallString)" "$program_folder_windows"
check "the renderer's folder is on the system PATH once" test "$(path_entries)" = 1
check "the renderer runs from the PATH" \
    bash -c '[ "$(wine cmd /c "pulvex-render --version" | tr -d "\r")" = "pulvex-render ($1) $2" ]' _ "$product" "$version"

mkdir -p "$work/zip"
python3 -m zipfile -e "$zip" "$work/zip"
zipped="$work/zip/$short_name-${version}-windows-x64"
check "the installed bundle holds the zip's bytes" diff -r "$zipped/$product.vst3" "$bundle"
check "the installed renderer is the zip's" cmp "$zipped/pulvex-render.exe" "$program_folder/bin/pulvex-render.exe"
check "the installed manual is the zip's" cmp "$zipped/pulvex-manual-es.pdf" "$program_folder/pulvex-manual-es.pdf"
check "the installed presets are the zip's" \
    diff -r --exclude="My Kick.vstpreset" "$zipped/VST3 Presets/$vendor/$product" "$presets"
check "the installed bundle and renderer work in the host-level tests" \
    env PULVEX_VST3_BUNDLE="$common_files\\VST3\\$product.vst3" PULVEX_RENDERER="$program_folder_windows\\bin\\pulvex-render.exe" \
        PULVEX_VST3_PRESETS="$presets_windows" \
        "$(dirname "$0")/run-selected-tests.sh" 'Formats/HostedPluginTest.*:Vst3Factory.*:RendererAndHost.*' \
        wine "$build/tests/host/pulvex_host_tests.exe" --gtest_brief=1

# The installed bundle in a host window of the tests' own, driven as a user would on a desktop with a
# window manager: typing after clicks on empty spots, Ctrl+Z and F1 after a drag (F1 opening the
# manual the bundle carries). It needs the window layout tool of a Linux build.
if [ -n "${PULVEX_WINDOW_LAYOUT:-}" ]; then
    check "the installed bundle takes typing and keys in a host window" \
        python3 "$(dirname "$0")/../tests/daw/keys-in-host.py" wine "$bundle" "$PULVEX_WINDOW_LAYOUT" \
            "$build/tests/host/pulvex_host_window.exe"
else
    check "PULVEX_WINDOW_LAYOUT names the window layout tool of a Linux build" false
fi

echo "== install again over it"
stale="$bundle/Contents/Resources/left-by-an-older-version.txt"
echo "stale" > "$stale"
check "the installer runs again silently" run_windows "$setup" /S
check "a file an older version left in the bundle is gone" test ! -e "$stale"
check "the bundle is whole" diff -r "$zipped/$product.vst3" "$bundle"
check "one copy of the bundle in the VST3 folder" \
    test "$(find "$vst3_folder" -maxdepth 1 -name "$product*" | wc -l)" = 1
check "the renderer's folder is still on the PATH once" test "$(path_entries)" = 1

echo "== install again into another program folder"
# NSIS takes /D unquoted, so this folder has no space in its path.
moved_windows="$(windows_variable SystemDrive)\\Audio\\$short_name"
check "the installer runs silently with /D" run_windows "$setup" /S "/D=$moved_windows"
check "the earlier program folder is gone, with the vendor's" test ! -e "$(dirname "$program_folder")"
program_folder_windows="$moved_windows"
program_folder="$(unix_path "$program_folder_windows")"
check "the program's files are in the new folder" test -f "$program_folder/bin/pulvex-render.exe" -a -f "$program_folder/README.txt"
check "only the new folder is on the PATH" \
    bash -c '[ "$1" = 1 ] && ! grep -qi "$2" <<< "$3"' _ "$(path_entries)" "$vendor" "$(registry_value "$environment_key" Path)"

echo "== silent uninstall"
check "the uninstaller runs silently" run_windows "$program_folder_windows\\Uninstall.exe" /S
check "the bundle is gone" test ! -e "$bundle"
check "the program folder is gone" test ! -e "$program_folder"
check "the manual's Start-menu entries are gone" test ! -e "$start_menu"
check "the entry in installed programs is gone" \
    bash -c 'wine reg query "$1" 2>/dev/null | grep -q "Unable to find the specified registry key"' _ "$uninstall_key"
check "the PATH entry is gone, the rest of PATH kept" \
    bash -c '[ "$1" = 0 ] && [ -n "$2" ]' _ "$(path_entries)" "$(registry_value "$environment_key" Path)"
check "the factory presets are gone" test ! -e "$presets/Default.vstpreset"
check "the user's preset stays" test -f "$user_preset"
check "the other plug-in stays" test -f "$other_plugin"

finish_checks "Windows installer"
