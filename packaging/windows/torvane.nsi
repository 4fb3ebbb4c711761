; The setup program: installs Torvane for the current user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Torvane, with a
; Start-menu shortcut, a desktop shortcut the user may decline and an entry
; in Apps & features; its uninstaller takes all of that away again, and the
; browser setting the program writes. In Simplified Chinese on a Chinese
; Windows, in English elsewhere. /S runs either silently.
;
; Built by packaging/windows/CMakeLists.txt:
;   makensis -INPUTCHARSET UTF8 -DSETTINGS=<settings.nsh> -DVERSION=<1.1> -DVERSION_QUAD=<1.1.0.0>
;            -DFILES=<folder with torvane.exe and LICENSE.txt> -DOUTFILE=<setup.exe> torvane.nsi
; SETTINGS defines PRODUCT_NAME, PRODUCT_NAME_ZH, PUBLISHER, PUBLISHER_ZH,
; COPYRIGHT, COPYRIGHT_ZH, SITE, ICON and LICENCE_PAGE (the licence as the
; licence page shows it).

Unicode true
; The program is 64-bit, and so is its setup.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "${SETTINGS}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvane"
; The program asks the browser control for its current standards mode with
; a value of this key named after its file (see platform/win32/webview.cpp).
!define BROWSER_EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"
!define PROGRAM "torvane.exe"
!define UNINSTALLER "uninstall.exe"

Name "$(ProductName)"
OutFile "${OUTFILE}"
; Per user, in the folder Windows keeps for programs installed that way.
; There is no page to choose another: the uninstaller removes exactly the
; files it knows of from this folder.
InstallDir "$LOCALAPPDATA\Programs\Torvane"
BrandingText "$(ProductName) ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
Page custom ShortcutsPage ShortcutsPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for a Windows that speaks neither; Chinese
; of any region gets Simplified Chinese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString ProductName ${LANG_ENGLISH} "${PRODUCT_NAME}"
LangString ProductName ${LANG_SIMPCHINESE} "${PRODUCT_NAME_ZH}"
LangString Publisher ${LANG_ENGLISH} "${PUBLISHER}"
LangString Publisher ${LANG_SIMPCHINESE} "${PUBLISHER_ZH}"
LangString ShortcutsTitle ${LANG_ENGLISH} "Shortcuts"
LangString ShortcutsTitle ${LANG_SIMPCHINESE} "快捷方式"
LangString ShortcutsSubtitle ${LANG_ENGLISH} "Choose where to start $(ProductName) from."
LangString ShortcutsSubtitle ${LANG_SIMPCHINESE} "选择从哪里启动 $(ProductName)。"
LangString ShortcutsText ${LANG_ENGLISH} "Setup adds $(ProductName) to the Start menu. It can also put a shortcut on your desktop."
LangString ShortcutsText ${LANG_SIMPCHINESE} "安装程序会把 $(ProductName) 添加到“开始”菜单，也可以在桌面上放一个快捷方式。"
LangString DesktopShortcut ${LANG_ENGLISH} "Create a shortcut on the &desktop"
LangString DesktopShortcut ${LANG_SIMPCHINESE} "在桌面上创建快捷方式(&D)"
LangString RunningAsk ${LANG_ENGLISH} "$(ProductName) is running.$\r$\n$\r$\nClick OK to close it and go on, or Cancel to stop."
LangString RunningAsk ${LANG_SIMPCHINESE} "$(ProductName) 正在运行。$\r$\n$\r$\n点“确定”关闭它并继续，点“取消”停止。"
LangString StillRunning ${LANG_ENGLISH} "$(ProductName) is still running, and its files cannot be changed while it runs.$\r$\n$\r$\nClose $(ProductName), then click Retry; or click Cancel to stop."
LangString StillRunning ${LANG_SIMPCHINESE} "$(ProductName) 仍在运行，运行时无法更改它的文件。$\r$\n$\r$\n请关闭 $(ProductName) 后点“重试”，或点“取消”停止。"
LangString NothingChanged ${LANG_ENGLISH} "$(ProductName) is running; nothing was changed."
LangString NothingChanged ${LANG_SIMPCHINESE} "$(ProductName) 正在运行，未做任何更改。"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT_NAME_ZH}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER_ZH}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT_ZH}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT_NAME_ZH} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

Var DesktopShortcut
Var DesktopCheckbox

; A running torvane.exe of this installation holds its file, which can then
; be neither replaced nor removed. These find such processes by the file
; they run (a copy elsewhere, from the zip, is left alone) and ask their
; windows to close, as the close button does. They use $R0-$R9.
!macro RUNNING_PROGRAM un
  ; $R7: 1 when process $R6 runs $INSTDIR\torvane.exe, else 0.
  Function ${un}IsOurProcess
    StrCpy $R7 0
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call "kernel32::OpenProcess(i 0x1000, i 0, i R6) p .R8"
    ${If} $R8 != 0
      StrCpy $R9 ""
      System::Call "kernel32::QueryFullProcessImageNameW(p R8, i 0, w .R9, *i ${NSIS_MAX_STRLEN})"
      System::Call "kernel32::CloseHandle(p R8)"
      ${If} $R9 == "$INSTDIR\${PROGRAM}"
        StrCpy $R7 1
      ${EndIf}
    ${EndIf}
  FunctionEnd

  ; $R3: how many processes run $INSTDIR\torvane.exe.
  Function ${un}CountRunning
    StrCpy $R3 0
    System::Alloc 65536
    Pop $R0
    System::Call "kernel32::K32EnumProcesses(p R0, i 65536, *i .R1) i .R5"
    ${If} $R5 <> 0
      IntOp $R1 $R1 / 4
      StrCpy $R2 0
      ${DoWhile} $R2 < $R1
        IntOp $R5 $R2 * 4
        IntPtrOp $R5 $R0 + $R5
        System::Call "*$R5(i .R6)"
        Call ${un}IsOurProcess
        IntOp $R3 $R3 + $R7
        IntOp $R2 $R2 + 1
      ${Loop}
    ${EndIf}
    System::Free $R0
  FunctionEnd

  ; Sends WM_CLOSE to the shown top-level windows of those processes.
  Function ${un}AskToClose
    StrCpy $R1 0
    ${Do}
      System::Call "user32::FindWindowExW(p 0, p R1, p 0, p 0) p .R1"
      ${If} $R1 == 0
        ${Break}
      ${EndIf}
      ; GW_OWNER: a dialog belongs to its owner, which is asked instead.
      System::Call "user32::GetWindow(p R1, i 4) p .R2"
      System::Call "user32::IsWindowVisible(p R1) i .R3"
      ${If} $R2 == 0
      ${AndIf} $R3 <> 0
        System::Call "user32::GetWindowThreadProcessId(p R1, *i .R6)"
        Call ${un}IsOurProcess
        ${If} $R7 = 1
          System::Call "user32::PostMessageW(p R1, i ${WM_CLOSE}, p 0, p 0)"
        ${EndIf}
      ${EndIf}
    ${Loop}
  FunctionEnd

  ; Goes on once no process runs the program: asks to close the ones that
  ; do and waits up to ten seconds for them to end. Aborts, changing
  ; nothing, when the user declines or one stays; a silent run closes
  ; them without asking and ends with exit code 2 when one stays.
  Function ${un}CloseRunningProgram
    Call ${un}CountRunning
    ${If} $R3 = 0
      Return
    ${EndIf}
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(RunningAsk)" /SD IDOK IDOK close
    DetailPrint "$(NothingChanged)"
    Abort
  close:
    Call ${un}AskToClose
    StrCpy $R4 0
    ${Do}
      Sleep 250
      Call ${un}CountRunning
      ${If} $R3 = 0
        Return
      ${EndIf}
      IntOp $R4 $R4 + 1
    ${LoopUntil} $R4 >= 40
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY close
    DetailPrint "$(NothingChanged)"
    Abort
  FunctionEnd
!macroend
!insertmacro RUNNING_PROGRAM ""
!insertmacro RUNNING_PROGRAM "un."

; A shortcut of either language's name, so that one made by a setup in the
; other language is found as well.
!macro DELETE_SHORTCUTS Folder
  Delete "${Folder}\${PRODUCT_NAME}.lnk"
  Delete "${Folder}\${PRODUCT_NAME_ZH}.lnk"
!macroend

Function .onInit
  ; The desktop shortcut is offered, except to an installation whose
  ; user declined it (or deleted it) before.
  StrCpy $DesktopShortcut ${BST_CHECKED}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$DESKTOP\${PRODUCT_NAME}.lnk"
  ${AndIfNot} ${FileExists} "$DESKTOP\${PRODUCT_NAME_ZH}.lnk"
    StrCpy $DesktopShortcut ${BST_UNCHECKED}
  ${EndIf}
FunctionEnd

Function ShortcutsPage
  !insertmacro MUI_HEADER_TEXT "$(ShortcutsTitle)" "$(ShortcutsSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 24u "$(ShortcutsText)"
  Pop $0
  ${NSD_CreateCheckbox} 0 32u 100% 12u "$(DesktopShortcut)"
  Pop $DesktopCheckbox
  ${NSD_SetState} $DesktopCheckbox $DesktopShortcut
  nsDialogs::Show
FunctionEnd

Function ShortcutsPageLeave
  ${NSD_GetState} $DesktopCheckbox $DesktopShortcut
FunctionEnd

Section
  Call CloseRunningProgram
  SetOutPath "$INSTDIR"
  File "${FILES}\${PROGRAM}"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  !insertmacro DELETE_SHORTCUTS "$SMPROGRAMS"
  CreateShortcut "$SMPROGRAMS\$(ProductName).lnk" "$INSTDIR\${PROGRAM}"
  !insertmacro DELETE_SHORTCUTS "$DESKTOP"
  ${If} $DesktopShortcut == ${BST_CHECKED}
    CreateShortcut "$DESKTOP\$(ProductName).lnk" "$INSTDIR\${PROGRAM}"
  ${EndIf}

  ; One entry, whichever version wrote it last.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "$(ProductName)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "$(Publisher)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${SITE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller runs from a copy of itself in a folder of its own under
; $TEMP (~nsu*.tmp), which it cannot delete while it runs and, without
; administrator rights, cannot have Windows delete at the next start either.
; A hidden command interpreter removes that folder once this process has
; ended, trying for about half a minute. Only that folder: $EXEDIR must be a
; ~nsu*.tmp folder right under $TEMP, else nothing is started.
Function un.RemoveOwnCopyLater
  ${GetParent} "$EXEDIR" $0
  ${GetFileName} "$EXEDIR" $1
  StrCpy $2 $1 4
  StrCpy $3 $1 "" -4
  ${If} $0 == $TEMP
  ${AndIf} $2 == "~nsu"
  ${AndIf} $3 == ".tmp"
    ; The interpreter works in $TEMP: a folder that is some process's
    ; working folder cannot be removed.
    SetOutPath "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" '/d /q /c for /l %i in (1,1,30) do ( rd /s /q "$EXEDIR" 2>nul & if exist "$EXEDIR" ping -n 2 127.0.0.1 >nul )' SW_HIDE
  ${EndIf}
FunctionEnd

Section Uninstall
  Call un.CloseRunningProgram
  ; The files this setup put there, and the folder if nothing else is left
  ; in it: never a whole folder, which might hold the user's own files.
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  !insertmacro DELETE_SHORTCUTS "$SMPROGRAMS"
  !insertmacro DELETE_SHORTCUTS "$DESKTOP"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The program's own value; the key goes too if nothing else is left in it.
  DeleteRegValue HKCU "${BROWSER_EMULATION_KEY}" "${PROGRAM}"
  DeleteRegKey /ifempty HKCU "${BROWSER_EMULATION_KEY}"
  Call un.RemoveOwnCopyLater
SectionEnd
