; The 64-bit setup of Kormilan for Windows: the program directory into
; "C:\Program Files\Kormilan" (another folder can be chosen, or given as
; /D=... to a silent install, /S), Start-menu entries for the window
; (Kormilator) and for a command prompt there, an entry under "Apps" and an uninstaller that removes what
; the setup put there.
; tools/build-windows.sh makes it: makensis -DVERSION=... -DPROGRAM_DIR=...
; -DOUT_FILE=... kormilan.nsi
Unicode true
Target amd64-unicode
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kormilan"

Name "Kormilan ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\Kormilan"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The program directory as tools/build-windows.sh lays it out.
!macro ProgramFiles Do
  ${Do} "kormil.exe"
  ${Do} "Kormilator.exe"
  ${Do} "liblookup.dll"
  ${Do} "sqlite3.dll"
  ${Do} "kormil-index.exe"
  ${Do} "kormil-compare.exe"
  ${Do} "kormil-explain.exe"
  ${Do} "kormil-grouper.exe"
  ${Do} "kormil.ini"
  ${Do} "auto.txt"
  ${Do} "drg.inx"
  ${Do} "dom.inx"
  ${Do} "swissin.dic"
  ${Do} "swissout.dic"
!macroend
!macro Put Name
  File "${PROGRAM_DIR}/${Name}"
!macroend
!macro Remove Name
  Delete "$INSTDIR\${Name}"
!macroend

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Kormilan"
  SetOutPath "$INSTDIR"
  !insertmacro ProgramFiles "!insertmacro Put"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Kormilan"
  CreateShortcut "$SMPROGRAMS\Kormilan\Kormilator.lnk" "$INSTDIR\Kormilator.exe" "" \
    "$INSTDIR\Kormilator.exe" 0 SW_SHOWNORMAL "" "Kormilator: group a file of cases"
  CreateShortcut "$SMPROGRAMS\Kormilan\Kormilan.lnk" "$SYSDIR\cmd.exe" '/k cd /d "$INSTDIR"' \
    "$SYSDIR\cmd.exe" 0 SW_SHOWNORMAL "" "Kormilan: kormil in a command prompt"
  CreateShortcut "$SMPROGRAMS\Kormilan\Uninstall Kormilan.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kormilan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kormilan team"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro ProgramFiles "!insertmacro Remove"
  Delete "$INSTDIR\uninstall.exe"
  ; Only an empty folder goes: files a user left there stay.
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Kormilan\Kormilator.lnk"
  Delete "$SMPROGRAMS\Kormilan\Kormilan.lnk"
  Delete "$SMPROGRAMS\Kormilan\Uninstall Kormilan.lnk"
  RMDir "$SMPROGRAMS\Kormilan"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
