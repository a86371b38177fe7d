#!/usr/bin/env bash
# install-test.sh ARCH INSTALLER PREFIX: the installer run silently into a fresh Wine prefix;
# the files, the registered servers, the association and the Start-menu entries checked;
# Quillon started from where it was installed; then the uninstaller, and what it leaves.
# Prints the installer's size and the times of the install and the uninstall.
set -euo pipefail
arch="$1"; installer="$2"; prefix="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export QUILLON_WINEPREFIX="$prefix"
run() { "$here/scripts/wine-run" "$arch" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
now() { date +%s.%N; }
seconds() { echo "$1 $2" | awk '{ printf "%.1f", $2 - $1 }'; }

rm -rf "$prefix"
run cmd /c exit 0 > /dev/null 2>&1 || true   # the fresh prefix
root="$prefix/drive_c/Quillon"

started=$(now)
run "$installer" /S /CurrentUser '/D=C:\Quillon'
installed=$(now)
for file in Bin/Quillon.exe Bin/Kitprep.exe Bin/QuilBuilder.dll Bin/Typeforge.dll Bin/typeforge.exe Bin/QuilAdds.ini \
            Bin/Tablemaker.exe Bin/TablemakerData.sqlite \
            Lib/libquilrt.a Lib/libquilformtext.a Lib/libquildb.a Include/quil/QuilWindow.h LibSrc/GNUMakefile LibSrc/QuilString.cpp \
            Templates/Typeforge/QuilWrappers.xsl Help/Quillon.qhf Uninstall.exe; do
    [ -f "$root/$file" ] || fail "$file was not installed"
done
query() { run reg query "$@" > /dev/null 2>&1; }
query 'HKCR\QuilRAravevi.Builder\CLSID' || fail "the builder is not registered"
query 'HKCR\Typeforge.Importer\CLSID' || fail "Typeforge is not registered"
query 'HKCR\Tablemaker.Wizard\CLSID' || fail "the database wizard is not registered"
query 'HKCU\Software\Classes\.qcp' || fail "no .qcp association"
query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon' || fail "no uninstall entry"
find "$prefix/drive_c" -name 'Quillon.lnk' | grep -q . || fail "no Start-menu entry"

# Quillon from its installed place: its main window appears.
run 'C:\Quillon\Bin\Quillon.exe' > /dev/null 2>&1 &
for _ in $(seq 1 60); do
    if xdotool search --name '^Quillon' > /dev/null 2>&1; then shown=1; break; fi
    sleep 1
done
[ "${shown:-0}" = 1 ] || fail "Quillon did not show its window from the installed place"
WINEPREFIX="$prefix" wineserver -k || true
sleep 1

# Kitprep's configuration is the user's: it stays.
printf '[General]\r\nCompiler=GNU\r\n' > "$root/Bin/RAravevi.INI"
unstarted=$(now)
# As the Start menu runs it: it copies itself away to remove its folder; the Wine server
# tells when that copy has ended.
run 'C:\Quillon\Uninstall.exe' /S /CurrentUser
WINEPREFIX="$prefix" wineserver -w
uninstalled=$(now)
for file in Bin/Quillon.exe Bin/QuilBuilder.dll Bin/Tablemaker.exe Bin/TablemakerData.sqlite Lib Include LibSrc Templates \
            Uninstall.exe; do
    [ ! -e "$root/$file" ] || fail "$file is still there after the uninstall"
done
[ -f "$root/Bin/RAravevi.INI" ] || fail "the user's configuration was removed"
! query 'HKCR\QuilRAravevi.Builder\CLSID' || fail "the builder is still registered"
! query 'HKCR\Typeforge.Importer\CLSID' || fail "Typeforge is still registered"
! query 'HKCR\Tablemaker.Wizard\CLSID' || fail "the database wizard is still registered"
! query 'HKCU\Software\Classes\Quillon.Project' || fail "the association is still there"
! query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon' || fail "the uninstall entry is still there"
WINEPREFIX="$prefix" wineserver -k || true

size=$(stat -c %s "$installer")
echo "installer $(basename "$installer"): $((size / 1024)) KiB; silent install $(seconds "$started" "$installed") s," \
     "silent uninstall $(seconds "$unstarted" "$uninstalled") s ($arch, Wine)"
echo "PASS"
