; The Quillon installer, built on Linux from the installed tree:
;   makensis -DLAYOUT=<tree> -DOUTFILE=<QuillonSetup.exe> -DTARGET=x86-unicode quillon.nsi
; For the current user (the default, or /CurrentUser) or for all users (/AllUsers);
; silent with /S. It registers the servers, makes the Start-menu entries and the ".qcp"
; association, and runs Kitprep at the end of an interactive install. The uninstaller
; takes all of that away and keeps what the user made (the configuration Kitprep wrote).
Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma

!define PRODUCT "Quillon"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Quillon"
!if "${TARGET}" == "amd64-unicode"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif
!include MultiUser.nsh
!include MUI2.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT}"

!define MUI_FINISHPAGE_RUN "$INSTDIR\Bin\Kitprep.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Set Quillon up with Kitprep now"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; A folder given with /D wins over the install mode's default folder.
  StrCpy $1 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $1 "" +2
    StrCpy $INSTDIR $1
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Quillon" Main
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${LAYOUT}\*"

  ; The servers register themselves (the project builder add-in, the type-library importer,
  ; the database wizard, which is a program).
  ClearErrors
  RegDLL "$INSTDIR\Bin\QuilBuilder.dll"
  RegDLL "$INSTDIR\Bin\Typeforge.dll"
  IfErrors 0 +2
    DetailPrint "A server could not be registered: run the installer again as the user who uses Quillon."
  ExecWait '"$INSTDIR\Bin\Tablemaker.exe" /RegServer' $0
  StrCmp $0 "0" +2
    DetailPrint "The database wizard could not be registered: run the installer again as the user who uses Quillon."

  CreateDirectory "$SMPROGRAMS\Quillon"
  CreateShortcut "$SMPROGRAMS\Quillon\Quillon.lnk" "$INSTDIR\Bin\Quillon.exe"
  CreateShortcut "$SMPROGRAMS\Quillon\Kitprep.lnk" "$INSTDIR\Bin\Kitprep.exe"
  CreateShortcut "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr SHCTX "Software\Classes\.qcp" "" "Quillon.Project"
  WriteRegStr SHCTX "Software\Classes\Quillon.Project" "" "Quillon project"
  WriteRegStr SHCTX "Software\Classes\Quillon.Project\DefaultIcon" "" "$INSTDIR\Bin\Quillon.exe,0"
  WriteRegStr SHCTX "Software\Classes\Quillon.Project\shell\open\command" "" '"$INSTDIR\Bin\Quillon.exe" "%1"'

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  UnRegDLL "$INSTDIR\Bin\QuilBuilder.dll"
  UnRegDLL "$INSTDIR\Bin\Typeforge.dll"
  ExecWait '"$INSTDIR\Bin\Tablemaker.exe" /UnregServer'

  RMDir /r "$INSTDIR\Include"
  RMDir /r "$INSTDIR\Lib"
  RMDir /r "$INSTDIR\LibSrc"
  RMDir /r "$INSTDIR\Help"
  RMDir /r "$INSTDIR\Templates"
  ; Bin: what the installer put there; RAravevi.INI, Kitprep's answers, stays.
  Delete "$INSTDIR\Bin\Quillon.exe"
  Delete "$INSTDIR\Bin\Kitprep.exe"
  Delete "$INSTDIR\Bin\QuilBuilder.dll"
  Delete "$INSTDIR\Bin\Typeforge.dll"
  Delete "$INSTDIR\Bin\typeforge.exe"
  Delete "$INSTDIR\Bin\Tablemaker.exe"
  Delete "$INSTDIR\Bin\TablemakerData.sqlite"
  Delete "$INSTDIR\Bin\QuilAdds.ini"
  Delete "$INSTDIR\Bin\TIPOFDAY.TXT"
  Delete "$INSTDIR\Bin\Galery\iHelp\QuillonHelp.cfg"
  RMDir "$INSTDIR\Bin\Galery\iHelp"
  RMDir "$INSTDIR\Bin\Galery"
  RMDir "$INSTDIR\Bin"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Quillon\Quillon.lnk"
  Delete "$SMPROGRAMS\Quillon\Kitprep.lnk"
  Delete "$SMPROGRAMS\Quillon\Uninstall Quillon.lnk"
  RMDir "$SMPROGRAMS\Quillon"

  ReadRegStr $0 SHCTX "Software\Classes\.qcp" ""
  StrCmp $0 "Quillon.Project" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.qcp"
  DeleteRegKey SHCTX "Software\Classes\Quillon.Project"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
