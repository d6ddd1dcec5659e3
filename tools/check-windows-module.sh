#!/usr/bin/env bash
# Checks the Windows module inside a built bundle as Windows and hosts see it: a 64-bit DLL that
# names itself after the product ("<PRODUCT>.vst3"), exports the VST3 entry points, needs no DLL
# beyond Windows' own, and carries the version resource with the company, product and version.
# Usage: tools/check-windows-module.sh BUNDLE_FOLDER PRODUCT_NAME RESOURCE_COMPANY_NAME VERSION
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 BUNDLE_FOLDER PRODUCT_NAME RESOURCE_COMPANY_NAME VERSION" >&2
    exit 2
fi
bundle="$1" product="$2" company="$3" version="$4"
dll="$bundle/Contents/x86_64-win/$(basename "$bundle")"
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
source "$(dirname "${BASH_SOURCE[0]}")/check-helpers.sh"

headers="$("$objdump" -p "$dll")"
resources="$("$windres" -i "$dll" -O rc)"

check "64-bit PE image" grep -q "Magic.*(PE32+)" <<<"$headers"
check "export table names the module $product.vst3" grep -qF "$product.vst3" <<<"$(grep "^Name " <<<"$headers")"
for entry in GetPluginFactory InitDll ExitDll; do
    check "exports $entry" grep -Eq "^\s+\[ *[0-9]+\] $entry$" <<<"$headers"
done

# Windows' own DLLs only: nothing from the MinGW runtime or the image libraries.
system_dlls='^(ADVAPI32|COMDLG32|DXGI|GDI32|IMM32|KERNEL32|MSVCRT|OLE32|OLEAUT32|SHELL32|SHLWAPI|USER32|VERSION|WININET|WINMM|WS2_32|WSOCK32|D2D1|DWRITE|D3D11|DWMAPI|SHCORE|UXTHEME|OPENGL32|CRYPT32|RPCRT4|SETUPAPI|WINHTTP|COMCTL32)\.DLL$'
imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]')"
check "imports only Windows system DLLs ($(echo $imports))" bash -c '! grep -Evq "$1" <<<"$2"' _ "$system_dlls" "$imports"

for value in "\"CompanyName\", \"$company\"" "\"FileDescription\", \"$product\"" \
             "\"ProductName\", \"$product\"" "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\""; do
    check "version resource $value" grep -qF "VALUE $value" <<<"$resources"
done

echo "$(stat -c %s "$dll") bytes"
finish_checks "Windows module"
