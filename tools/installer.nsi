; The Horalux setup: puts horalux.scr into the system folder for every user
; of the machine, registers an uninstaller in Apps and Features and, on its
; last page, can make Horalux the installing user's screen saver.
;
; Built by tools/installer.sh, which passes
;   /DVERSION=1.2.3 /DSCR=<horalux.scr> /DOUTFILE=<setup.exe> /DICON=<.ico> /DSIZE_KB=<n>
;
; Command line: /S installs silently; /S /SAVER also makes Horalux the
; current user's screen saver. The uninstaller takes /S too.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define APP "Horalux"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Horalux"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${APP}"
OutFile "${OUTFILE}"
; Only the uninstaller lives here; the saver itself goes to the system folder,
; where the screen-saver settings look for it.
InstallDir "$PROGRAMFILES\Horalux"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "Horalux screen saver setup"
VIAddVersionKey /LANG=1033 "CompanyName" "Horalux"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Horalux"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_INSTFILES
; The last page offers the two steps a user wants next; both run on Finish.
!define MUI_FINISHPAGE_TITLE "Horalux is installed"
!define MUI_FINISHPAGE_TEXT "Horalux now appears in the screen-saver settings of every user of this computer."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make Horalux my screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeItTheSaver
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenSaverSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The saver's path as 64-bit Windows sees it: a 32-bit installer's $SYSDIR
; is redirected to SysWOW64, but the system reads the name it is given.
!macro SaverPath out
  ${If} ${RunningX64}
    StrCpy ${out} "$WINDIR\SysWOW64\horalux.scr"
  ${Else}
    StrCpy ${out} "$SYSDIR\horalux.scr"
  ${EndIf}
!macroend

Section "Horalux" SecMain
  SectionIn RO
  SetShellVarContext all
  SetOverwrite on
  SetOutPath "$SYSDIR"
  File "/oname=horalux.scr" "${SCR}"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro SaverPath $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Horalux screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Horalux"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$0,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Written as the screen-saver settings write it: the short (8.3) path, which
; the system also starts savers by.
Function MakeItTheSaver
  !insertmacro SaverPath $0
  GetFullPathName /SHORT $1 "$0"
  ${If} $1 == ""
    StrCpy $1 "$0"
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$1"
  DetailPrint "Screen saver of this user: $1"
FunctionEnd

Function OpenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Function .onInstSuccess
  ${If} ${Silent}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/SAVER" $1
    ${IfNot} ${Errors}
      Call MakeItTheSaver
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete /REBOOTOK "$SYSDIR\horalux.scr"
  ; Only when it names Horalux: another chosen saver stays.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${GetFileName} "$0" $1
  ${If} $1 == "horalux.scr"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
