; The Horalux setup. It installs in one of two ways:
;   for everyone: horalux.scr into the Windows system folder, where the
;     screen-saver list of every user looks; the uninstaller and the licence
;     texts into Program Files; the Apps and Features entry under HKLM.
;     Needs administrator rights, asked for only when this way is chosen.
;   just for me: horalux.scr, the uninstaller and the licence texts into the
;     user's local programs folder; the entry under HKCU. No administrator
;     rights.
; Its last page can make Horalux the screen saver of the user who ran it.
;
; Built by tools/installer.sh, which passes
;   /DVERSION=1.2.3 /DSCR=<horalux.scr> /DOUTFILE=<setup.exe> /DICON=<.ico>
;   /DLICENSE=<LICENSE.txt> /DTHIRDPARTY=<THIRD-PARTY.txt>
;   /DWIZARD=<164x314 .bmp> /DWIZARD2X=<328x628 .bmp> /DPROJECT_URL=<https://...>
;   /DPEEDIT=<tools/pe-edit.py>, and /DSIGN=<tools/sign.sh> when a
;   certificate is given: it then signs the uninstaller and the setup.
;
; Command line: /S installs silently, /ALLUSERS or /CURRENTUSER chooses the
; way (without either: for everyone when run with administrator rights, else
; just for me); /SAVER also makes Horalux the current user's screen saver.
;
; An install of the other way found at start is removed first (its own
; uninstaller), so that one copy and one Apps and Features entry remain.
;
; The uninstaller takes /S too. Started as `uninstall.exe /S _?=<its folder>`
; it runs where it lies and its exit code tells: 0 removed, 2 refused (it is
; not where the setup put it), 5 no administrator rights.

Unicode true
SetCompressor /SOLID lzma
; No file times in the setup: the same files give the same bytes.
SetDateSave off
; Asks for nothing at start: "just for me" must run without the prompt. The
; way for everyone starts an elevated copy of the setup for its part.
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include nsDialogs.nsh

!define APP "Horalux"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Horalux"
!define DESKTOP_KEY "Control Panel\Desktop"
; Ten minutes, set only where the user has no timeout at all.
!define DEFAULT_TIMEOUT 600
!define PUBLISHER "The Horalux developers"
!define COPYRIGHT "Copyright (c) 2026 ${PUBLISHER}"
; Where the setup for everyone keeps what the install changed in the
; user's screen-saver settings, for the uninstaller to put back.
!define SETUP_KEY "Software\Horalux\Setup"

Name "${APP}"
Caption "${APP} ${VERSION} Setup"
UninstallCaption "${APP} ${VERSION} Uninstall"
BrandingText "${APP} ${VERSION}"
OutFile "${OUTFILE}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "FileDescription" "Horalux screen saver setup"
VIAddVersionKey /LANG=1033 "Comments" "Installs the Horalux screen saver, for every user of this computer or just for you."
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}. MIT License."
VIAddVersionKey /LANG=1033 "InternalName" "horalux-setup"
VIAddVersionKey /LANG=1033 "OriginalFilename" "horalux-${VERSION}-setup.exe"

; makensis gives the uninstaller the setup's VERSIONINFO; it gets its own
; (shorter, so it fits where the setup's lies), and then both are signed.
!uninstfinalize `python3 "${PEEDIT}" versioninfo "%1" "ProductName=${APP}" "FileDescription=Horalux screen saver uninstaller" "CompanyName=${PUBLISHER}" "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "LegalCopyright=${COPYRIGHT}. MIT License." "InternalName=uninstall" "OriginalFilename=uninstall.exe"` = 0
!ifdef SIGN
  !uninstfinalize `bash "${SIGN}" --file "%1" uninstall.exe` = 0
  !finalize `bash "${SIGN}" --file "%1"` = 0
!endif

; all or user; the installed saver; its folder's files.
Var Mode
Var SaverFile
Var FinishText
Var RadioAll
Var RadioUser
; The forms the saver's path may take in SCRNSAVE.EXE (uninstaller).
Var SaverShort
Var SaverAlt
; 1 when the copy of the other way that this setup replaced was the user's
; screen saver: the new copy then becomes it.
Var WasSaver

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"

!define MUI_WELCOMEPAGE_TITLE "Welcome to Horalux ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Horalux is a screen saver: an antique world map drifts slowly across the screen, and 25 clock faces on it show the computer's time.$\r$\n$\r$\nThis setup installs Horalux ${VERSION}, for every user of this computer or just for you, and can make it your screen saver.$\r$\n$\r$\nClick Next to continue."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW WelcomeShow
!insertmacro MUI_PAGE_WELCOME

!define MUI_LICENSEPAGE_TEXT_TOP "Horalux is free software under the MIT License:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "What Horalux contains from others, with their licences, is listed in THIRD-PARTY.txt. The setup puts it and LICENSE.txt in the install folder; the last page opens that folder."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"

Page custom ModePage ModePageLeave

; The install page stays until Next, with what was done and where.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES

; The last page offers the two steps a user wants next; both run on Finish,
; the choice of the saver first, so that the settings show it chosen.
!define MUI_FINISHPAGE_TITLE "Horalux is installed"
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make Horalux my screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION MakeItTheSaver
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the screen-saver settings"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenSaverSettings
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!define MUI_FINISHPAGE_LINK "Open the folder with the licence texts"
!define MUI_FINISHPAGE_LINK_LOCATION "$INSTDIR"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ConfirmShow
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Screen saver:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Where the saver goes for everyone, as 64-bit Windows names it: a 32-bit
; setup's $SYSDIR is redirected to SysWOW64, but the system reads the name
; it is given.
!macro SystemSaverPath out
  ${If} ${RunningX64}
    StrCpy ${out} "$WINDIR\SysWOW64\horalux.scr"
  ${Else}
    StrCpy ${out} "$SYSDIR\horalux.scr"
  ${EndIf}
!macroend

; Sets $0 to 1 when this process has administrator rights (elevated).
!macro IsAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
  !ifdef PRETEND_NO_ADMIN
    ; A test build: Wine gives every process administrator rights, so only
    ; the copy this setup started "elevated" counts as having them.
    ClearErrors
    ${GetOptions} $CMDLINE "/ELEVATED" $R7
    ${If} ${Errors}
      StrCpy $0 0
    ${EndIf}
  !endif
!macroend

; Starts this program again with administrator rights (the system asks the
; user) with the parameters on the stack, waits for it and leaves its exit
; code in $0 ("" when it could not start, e.g. the user said no).
!macro RunElevated un
  Function ${un}RunElevated
    Exch $2
    Push $1
    Push $3
    System::Call '*(&l4, i 0x40, p $HWNDPARENT, w "runas", w "$EXEPATH", w r2, w n, i 1, p, p, w n, p, i, p, p) p.r1'
    System::Call 'shell32::ShellExecuteExW(p r1) i.r3'
    StrCpy $0 ""
    ${If} $3 <> 0
      System::Call '*$1(i, i, p, p, p, p, p, i, p, p, p, p, i, p, p.r3)'
      System::Call 'kernel32::WaitForSingleObject(p r3, i -1)'
      System::Call 'kernel32::GetExitCodeProcess(p r3, *i .r0)'
      System::Call 'kernel32::CloseHandle(p r3)'
    ${EndIf}
    System::Free $1
    Pop $3
    Pop $1
    Pop $2
  FunctionEnd
!macroend
!insertmacro RunElevated ""
!insertmacro RunElevated "un."

; Tells the running programs that a desktop setting changed.
!macro BroadcastDesktopChange
  System::Call 'user32::SendMessageTimeoutW(p 0xffff, i 0x001A, p 0, w "${DESKTOP_KEY}", i 0x0002, i 5000, *p .r0)'
!macroend

; The folders of one way to install.
Function SetModePaths
  ${If} $Mode == "user"
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Horalux"
    StrCpy $SaverFile "$INSTDIR\horalux.scr"
    StrCpy $FinishText "Horalux is installed for you in $INSTDIR.$\r$\n$\r$\nThe screen-saver list of the settings shows only the savers of the Windows system folder: Horalux appears in it while it is your screen saver. Keep $\"Make Horalux my screen saver$\" ticked to choose it now."
  ${Else}
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES\Horalux"
    !insertmacro SystemSaverPath $SaverFile
    StrCpy $FinishText "Horalux is installed in the Windows system folder and appears in the screen-saver settings of every user of this computer."
  ${EndIf}
FunctionEnd

Function .onInit
  InitPluginsDir
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $Mode "all"
  ${Else}
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${IfNot} ${Errors}
      StrCpy $Mode "user"
    ${Else}
      !insertmacro IsAdmin
      ${If} $0 == 1
      ${OrIfNot} ${Silent}
        StrCpy $Mode "all"
      ${Else}
        StrCpy $Mode "user"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Call SetModePaths
FunctionEnd

; The wizard picture drawn for the display: MUI loads the 1x one; on a
; display of 144 dpi or more the 2x one replaces it, scaled to the control.
Function LoadWizardPicture2x  ; control handle, bitmap handle variable's value on the stack
  Exch $1  ; bitmap
  Exch
  Exch $2  ; control
  Push $3
  Push $4
  System::Call 'user32::GetDC(p 0) p.r3'
  System::Call 'gdi32::GetDeviceCaps(p r3, i 88) i.r4'
  System::Call 'user32::ReleaseDC(p 0, p r3)'
  ${If} $4 >= 144
    File "/oname=$PLUGINSDIR\wizard-2x.bmp" "${WIZARD2X}"
    ${NSD_FreeImage} $1
    ${NSD_SetStretchedImage} $2 "$PLUGINSDIR\wizard-2x.bmp" $1
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Exch $1
FunctionEnd

Function WelcomeShow
  Push $mui.WelcomePage.Image
  Push $mui.WelcomePage.Image.Bitmap
  Call LoadWizardPicture2x
  Pop $mui.WelcomePage.Image.Bitmap
FunctionEnd

Function FinishShow
  Push $mui.FinishPage.Image
  Push $mui.FinishPage.Image.Bitmap
  Call LoadWizardPicture2x
  Pop $mui.FinishPage.Image.Bitmap
  Call FitFinishText
FunctionEnd

; The finish text's height is fixed by the page, whatever the text: a long
; folder name (the user's) makes it run under the check boxes. Measured as
; the label draws it, the label grows to its text and the check boxes move
; down by as much, into the free space above the link at the page's foot.
Function FitFinishText
  System::Call '*(i, i, i, i) p.r1'
  System::Call 'user32::GetWindowRect(p $mui.FinishPage.Text, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $mui.FinishPage, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3, i .r4, i .r5)'
  IntOp $6 $4 - $2
  System::Call '*$1(i 0, i 0, i r6, i 0)'
  System::Call 'user32::GetDC(p $mui.FinishPage.Text) p.r7'
  SendMessage $mui.FinishPage.Text ${WM_GETFONT} 0 0 $8
  System::Call 'gdi32::SelectObject(p r7, p r8) p.r8'
  ${NSD_GetText} $mui.FinishPage.Text $9
  ; DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS, as a static control draws
  System::Call 'user32::DrawTextW(p r7, w r9, i -1, p r1, i 0x450) i.r9'
  System::Call 'gdi32::SelectObject(p r7, p r8)'
  System::Call 'user32::ReleaseDC(p $mui.FinishPage.Text, p r7)'
  System::Free $1
  ; $9: the text's height; the first check box's top, less a gap of a
  ; quarter line, is where it must end.
  System::Call '*(i, i, i, i) p.r1'
  System::Call 'user32::GetWindowRect(p $mui.FinishPage.Run, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $mui.FinishPage, p r1, i 2)'
  System::Call '*$1(i, i .r7)'
  System::Free $1
  IntOp $8 $3 + $9
  IntOp $0 $9 / 4
  IntOp $8 $8 + $0
  IntOp $8 $8 - $7
  ${If} $8 > 0
    System::Call 'user32::SetWindowPos(p $mui.FinishPage.Text, p 0, i 0, i 0, i r6, i r9, i 0x16)'
    Push $mui.FinishPage.Run
    Call MoveDown
    Push $mui.FinishPage.ShowReadme
    Call MoveDown
  ${EndIf}
FunctionEnd

; Moves the control on the stack down by $8 pixels in the finish page.
Function MoveDown
  Exch $0
  Push $1
  Push $2
  Push $3
  System::Call '*(i, i, i, i) p.r1'
  System::Call 'user32::GetWindowRect(p r0, p r1)'
  System::Call 'user32::MapWindowPoints(p 0, p $mui.FinishPage, p r1, i 2)'
  System::Call '*$1(i .r2, i .r3)'
  System::Free $1
  IntOp $3 $3 + $8
  ; SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE
  System::Call 'user32::SetWindowPos(p r0, p 0, i r2, i r3, i 0, i 0, i 0x15)'
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Marks the Install button with the shield when the way chosen will ask for
; administrator rights.
Function UpdateShield
  Pop $1
  GetDlgItem $1 $HWNDPARENT 1
  ${NSD_GetState} $RadioAll $2
  !insertmacro IsAdmin
  ${If} $2 == ${BST_CHECKED}
  ${AndIf} $0 == 0
    SendMessage $1 0x160C 0 1  ; BCM_SETSHIELD
  ${Else}
    SendMessage $1 0x160C 0 0
  ${EndIf}
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Choose how to install" "Horalux can be installed for every user of this computer, or just for you."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0u 0u 100% 12u "For &everyone who uses this computer (needs administrator rights)"
  Pop $RadioAll
  ${NSD_CreateLabel} 12u 13u -12u 20u "Horalux goes into the Windows system folder and appears in the screen-saver list of every user."
  Pop $0
  ${NSD_CreateRadioButton} 0u 42u 100% 12u "Just for &me (no administrator rights needed)"
  Pop $RadioUser
  SetShellVarContext current
  ${NSD_CreateLabel} 12u 55u -12u 60u "Horalux goes into $LOCALAPPDATA\Programs\Horalux. Windows starts it as your screen saver from there, but the screen-saver list of the settings shows only the savers of the Windows system folder: Horalux appears in it only while it is your screen saver, and once another one is chosen it can be chosen again only by this setup's $\"Make Horalux my screen saver$\"."
  Pop $0
  Call SetModePaths
  ${If} $Mode == "user"
    ${NSD_Check} $RadioUser
  ${Else}
    ${NSD_Check} $RadioAll
  ${EndIf}
  ${NSD_OnClick} $RadioAll UpdateShield
  ${NSD_OnClick} $RadioUser UpdateShield
  Push 0
  Call UpdateShield
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $RadioUser $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $Mode "user"
  ${Else}
    StrCpy $Mode "all"
  ${EndIf}
  Call SetModePaths
FunctionEnd

; Removes an install of the other way, telling the user, by its own
; uninstaller run from a copy (so that it can delete itself and its folder,
; and its exit code tells); the one for everyone asks for administrator
; rights itself. Notes in $WasSaver whether it was the user's saver.
Function ReplaceOtherWay
  StrCpy $WasSaver 0
  ${If} $Mode == "all"
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "just for you"
    StrCpy $R2 "$R0\horalux.scr"
  ${Else}
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $R1 "for everyone"
    !insertmacro SystemSaverPath $R2
  ${EndIf}
  ${If} $R0 == ""
  ${OrIfNot} ${FileExists} "$R0\uninstall.exe"
    Return
  ${EndIf}
  ReadRegStr $R3 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $R3 != ""
    GetFullPathName /SHORT $R4 "$R2"
    GetFullPathName /SHORT $R3 "$R3"
    ${If} $R3 == $R4
      StrCpy $WasSaver 1
    ${EndIf}
  ${EndIf}
  MessageBox MB_ICONINFORMATION "Horalux is already installed $R1 (in $R0). That copy is removed first, so that only one remains." /SD IDOK
  DetailPrint "Removing the copy installed $R1, in $R0"
  CopyFiles /SILENT "$R0\uninstall.exe" "$PLUGINSDIR\other-uninstall.exe"
  ExecWait '"$PLUGINSDIR\other-uninstall.exe" /S _?=$R0' $R3
  Delete "$PLUGINSDIR\other-uninstall.exe"
  ${If} $R3 != 0
    MessageBox MB_ICONSTOP "The copy installed $R1 could not be removed (code $R3). Remove $\"Horalux screen saver$\" in Apps and Features, then run this setup again." /SD IDOK
    SetErrorLevel 6
    Quit
  ${EndIf}
FunctionEnd

Section "Horalux" SecMain
  SectionIn RO
  SetOverwrite on
  ; The elevated copy's parent has done this already.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ELEVATED" $R1
  ${If} ${Errors}
    Call ReplaceOtherWay
    Call SetModePaths
  ${EndIf}
  !insertmacro IsAdmin
  ${If} $Mode == "all"
  ${AndIf} $0 == 0
    ; Only the elevated copy writes to the system folder and HKLM; this
    ; process stays the user's, for the screen-saver choice on Finish.
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/ELEVATED" $R1
    ${IfNot} ${Errors}
      MessageBox MB_ICONSTOP "Installing for everyone needs administrator rights." /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
    DetailPrint "Asking for administrator rights to install for everyone"
    Push "/S /ALLUSERS /ELEVATED"
    Call RunElevated
    ${If} $0 != 0
      MessageBox MB_ICONSTOP "Horalux was not installed: installing for everyone needs administrator rights. Go back and choose $\"Just for me$\" to install it without them." /SD IDOK
      SetErrorLevel 5
      Abort
    ${EndIf}
    DetailPrint "Installed $SaverFile"
  ${Else}
    Call InstallFiles
  ${EndIf}
  ${If} $WasSaver == 1
    Call MakeItTheSaver
  ${EndIf}
SectionEnd

; The Apps and Features entry, in the hive of the way installed.
!macro WriteEntry hive
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "DisplayName" "Horalux screen saver"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "URLInfoAbout" "${PROJECT_URL}"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "HelpLink" "${PROJECT_URL}"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "DisplayIcon" "$SaverFile,0"
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "InstallDate" "$2$1$0"
  WriteRegDWORD ${hive} "${UNINSTALL_KEY}" "EstimatedSize" $R8
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr ${hive} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD ${hive} "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD ${hive} "${UNINSTALL_KEY}" "NoRepair" 1
!macroend

Function InstallFiles
  StrCpy $R9 0
  ${If} $Mode == "user"
    ; Recorded, so that the uninstaller removes the folder only if this
    ; setup made it.
    ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
      StrCpy $R9 1
    ${EndIf}
    SetOutPath "$INSTDIR"
    File "/oname=horalux.scr" "${SCR}"
  ${Else}
    SetOutPath "$SYSDIR"
    File "/oname=horalux.scr" "${SCR}"
    SetOutPath "$INSTDIR"
  ${EndIf}
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=THIRD-PARTY.txt" "${THIRDPARTY}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The whole install's size in KB, rounded up, for the entry.
  StrCpy $R8 0
  Push "$SaverFile"
  Call AddFileSize
  Push "$INSTDIR\LICENSE.txt"
  Call AddFileSize
  Push "$INSTDIR\THIRD-PARTY.txt"
  Call AddFileSize
  Push "$INSTDIR\uninstall.exe"
  Call AddFileSize
  IntOp $R8 $R8 + 1023
  IntOp $R8 $R8 / 1024
  ${If} $Mode == "user"
    !insertmacro WriteEntry HKCU
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder" $R9
  ${Else}
    !insertmacro WriteEntry HKLM
  ${EndIf}
FunctionEnd

; Adds the size in bytes of the file on the stack to $R8.
Function AddFileSize
  Exch $0
  Push $1
  ClearErrors
  FileOpen $1 "$0" r
  ${IfNot} ${Errors}
    FileSeek $1 0 END $0
    FileClose $1
    IntOp $R8 $R8 + $0
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Notes what a screen-saver value of this user was before the install first
; changed it ("=" and the value, or "-" when there was none), once: a second
; install keeps the first one's note.
!macro NoteBefore name
  ReadRegStr $3 HKCU "${SETUP_KEY}" "Before ${name}"
  ${If} $3 == ""
    ClearErrors
    ReadRegStr $3 HKCU "${DESKTOP_KEY}" "${name}"
    ${If} ${Errors}
      StrCpy $3 "-"
    ${Else}
      StrCpy $3 "=$3"
    ${EndIf}
    WriteRegStr HKCU "${SETUP_KEY}" "Before ${name}" "$3"
  ${EndIf}
!macroend

; Makes Horalux the screen saver of the user running this process, written
; as the screen-saver settings write it (the short 8.3 path, which the
; system also starts savers by), and tells the system, so that it takes
; effect without signing out.
Function MakeItTheSaver
  GetFullPathName /SHORT $1 "$SaverFile"
  ${If} $1 == ""
    StrCpy $1 "$SaverFile"
  ${EndIf}
  !insertmacro NoteBefore "SCRNSAVE.EXE"
  !insertmacro NoteBefore "ScreenSaveActive"
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$1"
  ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveTimeOut"
  ${If} $2 == ""
    !insertmacro NoteBefore "ScreenSaveTimeOut"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveTimeOut" "${DEFAULT_TIMEOUT}"
    ; SPI_SETSCREENSAVETIMEOUT, written to the profile and announced
    System::Call 'user32::SystemParametersInfoW(i 15, i ${DEFAULT_TIMEOUT}, p 0, i 3)'
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ; SPI_SETSCREENSAVEACTIVE, written to the profile and announced
  System::Call 'user32::SystemParametersInfoW(i 17, i 1, p 0, i 3)'
  !insertmacro BroadcastDesktopChange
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

; The uninstaller. Which way its install went follows from where it lies:
; the per-user folder of the user running it, or the folder for everyone;
; the entries confirm it. Anywhere else it removes nothing.
Function un.onInit
  StrCpy $Mode ""
  SetShellVarContext current
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR == "$LOCALAPPDATA\Programs\Horalux"
  ${OrIf} $INSTDIR == $0
    StrCpy $Mode "user"
  ${EndIf}
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $Mode == ""
    ${If} $INSTDIR == "$PROGRAMFILES\Horalux"
    ${OrIf} $INSTDIR == $0
      StrCpy $Mode "all"
    ${EndIf}
  ${EndIf}
  ${If} $Mode == ""
    Call un.DropStaleEntries
    MessageBox MB_ICONSTOP "This uninstaller is not where the Horalux setup put it ($INSTDIR); it removes nothing here.$R9" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${If} $Mode == "user"
    SetShellVarContext current
    StrCpy $SaverFile "$INSTDIR\horalux.scr"
    StrCpy $SaverAlt "$SaverFile"
  ${Else}
    SetShellVarContext all
    !insertmacro SystemSaverPath $SaverFile
    ; The settings may name it through either name of the folder.
    StrCpy $SaverAlt "$WINDIR\System32\horalux.scr"
  ${EndIf}
  GetFullPathName /SHORT $SaverShort "$SaverFile"
FunctionEnd

; An Apps and Features entry whose uninstaller is gone (its folder was
; moved or deleted) could never be removed: an uninstaller refusing to work
; elsewhere removes such entries, and says so in $R9.
!macro DropStaleEntry hive
  SetRegView default
  ReadRegStr $0 ${hive} "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$0\uninstall.exe"
    DeleteRegKey ${hive} "${UNINSTALL_KEY}"
    StrCpy $R9 "$R9$\r$\n$\r$\nThe Apps and Features entry of the install in $0, which is no longer there, is removed. If this folder is that install moved, delete the folder yourself."
  ${EndIf}
!macroend
Function un.DropStaleEntries
  StrCpy $R9 ""
  !insertmacro DropStaleEntry HKCU
  !insertmacro DropStaleEntry HKLM
FunctionEnd

; The confirm page names what goes: the saver where it really is, the
; uninstaller's folder and the entry.
Function un.ConfirmShow
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $1 $0 1006
  ${If} $Mode == "user"
    SendMessage $1 ${WM_SETTEXT} 0 "STR:Horalux, installed for you, will be removed: the screen saver below, and the uninstaller and licence texts in $INSTDIR with the folder. Click Uninstall to start."
  ${Else}
    SendMessage $1 ${WM_SETTEXT} 0 "STR:Horalux, installed for everyone, will be removed: the screen saver below from the Windows system folder, and the uninstaller and licence texts in $INSTDIR with the folder. Click Uninstall to start."
  ${EndIf}
  GetDlgItem $1 $0 1000
  SendMessage $1 ${WM_SETTEXT} 0 "STR:$SaverFile"
FunctionEnd

Function un.RemoveFiles
  ${If} $Mode == "user"
    ReadRegDWORD $R9 HKCU "${UNINSTALL_KEY}" "MadeProgramsFolder"
    Delete "$INSTDIR\horalux.scr"
  ${Else}
    Delete /REBOOTOK "$SYSDIR\horalux.scr"
  ${EndIf}
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $Mode == "user"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${If} $R9 == 1
      RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
  ${Else}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
FunctionEnd

; Clears the user's screen-saver choice when it names this saver; another
; chosen saver stays.
Function un.ClearSaverChoice
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  StrCpy $1 0
  ${If} $0 != ""
    GetFullPathName /SHORT $2 "$0"
    ${If} $0 == $SaverFile
    ${OrIf} $0 == $SaverAlt
    ${OrIf} $0 == $SaverShort
      StrCpy $1 1
    ${ElseIf} $2 != ""
    ${AndIf} $2 == $SaverShort
      StrCpy $1 1
    ${EndIf}
  ${EndIf}
  ${If} $1 == 1
    ; What the install changed goes back to what it was, where the user has
    ; not changed it since: the saver chosen before (if it is still there),
    ; the switch, a timeout the install set.
    ReadRegStr $2 HKCU "${SETUP_KEY}" "Before SCRNSAVE.EXE"
    StrCpy $3 $2 1
    StrCpy $2 $2 "" 1
    GetFullPathName /SHORT $4 "$2"
    ${If} $2 == $SaverFile
    ${OrIf} $2 == $SaverAlt
    ${OrIf} $4 == $SaverShort
      StrCpy $3 "-"
    ${EndIf}
    ${If} $3 == "="
    ${AndIf} ${FileExists} "$2"
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$2"
      DetailPrint "Screen saver of this user: $2, as before"
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      DetailPrint "Screen saver of this user: none"
    ${EndIf}
    ; The switch as it was; off when an older setup kept no note.
    ReadRegStr $2 HKCU "${SETUP_KEY}" "Before ScreenSaveActive"
    ${If} $2 == ""
      StrCpy $2 "=0"
    ${EndIf}
    ReadRegStr $3 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} $3 == "1"
      StrCpy $3 $2 1
      StrCpy $2 $2 "" 1
      ${If} $3 == "-"
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${Else}
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "$2"
        IntOp $2 $2 + 0
        ; SPI_SETSCREENSAVEACTIVE, written to the profile and announced
        System::Call 'user32::SystemParametersInfoW(i 17, i r2, p 0, i 3)'
      ${EndIf}
    ${EndIf}
    ReadRegStr $2 HKCU "${SETUP_KEY}" "Before ScreenSaveTimeOut"
    ReadRegStr $3 HKCU "${DESKTOP_KEY}" "ScreenSaveTimeOut"
    ${If} $2 == "-"
    ${AndIf} $3 == "${DEFAULT_TIMEOUT}"
      DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveTimeOut"
    ${EndIf}
    !insertmacro BroadcastDesktopChange
  ${EndIf}
  ; The notes go with the saver they are about, or with the last copy.
  ${If} $Mode == "user"
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${Else}
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${EndIf}
  ${If} $1 == 1
  ${OrIf} $2 == ""
    DeleteRegKey HKCU "${SETUP_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Horalux"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; Before anything is deleted: the short path needs the file.
  Call un.ClearSaverChoice
  !insertmacro IsAdmin
  ${If} $Mode == "all"
  ${AndIf} $0 == 0
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/ELEVATED" $R1
    ${IfNot} ${Errors}
      MessageBox MB_ICONSTOP "Removing Horalux for everyone needs administrator rights." /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
    DetailPrint "Asking for administrator rights to remove $SaverFile"
    Push "/S /ELEVATED _?=$INSTDIR"
    Call un.RunElevated
    ${If} $0 != 0
      MessageBox MB_ICONSTOP "Horalux was not removed: it was installed for everyone, and removing it needs administrator rights." /SD IDOK
      SetErrorLevel 5
      Abort
    ${EndIf}
    DetailPrint "Removed $SaverFile"
  ${Else}
    Call un.RemoveFiles
  ${EndIf}
SectionEnd
