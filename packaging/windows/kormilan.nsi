; The 64-bit setup of Kormilan for Windows: the program directory into
; "C:\Program Files\Kormilan" (another folder can be chosen, or given as
; /D=... to a silent install, /S), Start-menu entries for the window
; (Kormilator), for a command prompt there and for the documentation, an
; entry under "Apps" and an uninstaller that removes what the setup put
; there.
;
; A site's settings (kormil.ini, auto.txt, drg.inx, dom.inx: the "site"
; rows of program-folder.txt) are its own: the setup keeps a copy of the
; stock ones it installed in stock\ of the program folder. A run of the
; setup installs a settings file that is absent, replaces one that is still
; the stock file the last setup installed, and keeps one the site changed,
; putting the stock one beside it as <name>.new. The uninstaller removes a
; settings file that is still the stock one and leaves a changed one. The
; setup writes what it did to install.log in the program folder; the
; uninstaller, when it leaves files, to uninstall.log beside them.
;
; One installation a machine: while one is installed, the setup proposes its
; folder and refuses another (a silent run ends with exit code 2 and says
; why in %TEMP%\Kormilan-Setup.log).
;
; tools/build-windows.sh makes it: makensis -DVERSION=... -DPROGRAM_DIR=...
; -DPROGRAM_FOLDER=.../program-folder.nsh -DOUT_FILE=... kormilan.nsi
Unicode true
Target amd64-unicode
!include "x64.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "${PROGRAM_FOLDER}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kormilan"
; The refusal of a silent run (no folder of ours to write to yet).
!define REFUSAL_LOG "$TEMP\Kormilan-Setup.log"
!define REFUSED_EXIT_CODE 2

Name "Kormilan ${VERSION}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\Kormilan"
; An installed Kormilan's folder is proposed (the setup is a 64-bit program:
; this reads the 64-bit view of the registry).
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

Var Existing   ; the folder of the installed Kormilan, or ""
Var Log        ; install.log or uninstall.log while it is open
Var KeptNames  ; "kormil.ini, auto.txt": the site's files kept
Var KeptNew    ; "kormil.ini.new, auto.txt.new": the stock files beside them
Var Copied
Var FinishText

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Note TEXT: in the details and, when it is open, the log.
!macro Note Text
  DetailPrint "${Text}"
  ${If} $Log != ""
    FileWrite $Log "${Text}$\r$\n"
  ${EndIf}
!macroend

; Push A, Push B, Call [un.]FilesAlike, Pop: "1" when both files can be read
; and hold the same bytes, else "0".
!macro FilesAlikeFunction Un
  Function ${Un}FilesAlike
    Exch $R1
    Exch
    Exch $R0
    Push $R2
    Push $R3
    Push $R4
    Push $R5
    Push $R6
    Push $R7
    Push $R8
    Push $R9
    StrCpy $R9 0
    ClearErrors
    FileOpen $R2 $R0 r
    ${IfNot} ${Errors}
      FileOpen $R3 $R1 r
      ${IfNot} ${Errors}
        System::Alloc 65536
        Pop $R4
        System::Alloc 65536
        Pop $R5
        ${Do}
          System::Call 'kernel32::ReadFile(p R2, p R4, i 65536, *i .R6, p 0) i .R8'
          ${If} $R8 <> 0
            System::Call 'kernel32::ReadFile(p R3, p R5, i 65536, *i .R7, p 0) i .R8'
          ${EndIf}
          ${If} $R8 = 0
          ${OrIf} $R6 <> $R7
            ${ExitDo}
          ${EndIf}
          ${If} $R6 = 0
            StrCpy $R9 1
            ${ExitDo}
          ${EndIf}
          System::Call 'ntdll::RtlCompareMemory(p R4, p R5, p R6) p .R8'
        ${LoopWhile} $R8 = $R6
        System::Free $R4
        System::Free $R5
        FileClose $R3
      ${EndIf}
      FileClose $R2
    ${EndIf}
    StrCpy $R0 $R9
    Pop $R9
    Pop $R8
    Pop $R7
    Pop $R6
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Exch $R0
  FunctionEnd
!macroend
!insertmacro FilesAlikeFunction ""
!insertmacro FilesAlikeFunction "un."

!macro FilesAlike Un A B Result
  Push "${A}"
  Push "${B}"
  Call ${Un}FilesAlike
  Pop ${Result}
!macroend

; Copy FROM TO, replacing TO; stops the setup when it cannot.
!macro CopyFile From To
  System::Call 'kernel32::CopyFileW(w "${From}", w "${To}", i 0) i .s'
  Pop $Copied
  ${If} $Copied = 0
    !insertmacro Note "Cannot write ${To}"
    Abort "Cannot write ${To}"
  ${EndIf}
!macroend

; A row of program-folder.nsh: its file into the program folder.
!macro Put Kind Folder Name
  !if "${Kind}" == "site"
    !if "${Folder}" != ""
      !error "a site's file ${Name} belongs in the program folder itself"
    !endif
    SetOutPath "$PLUGINSDIR\stock"
    File "${PROGRAM_DIR}/${Name}"
    Push "${Name}"
    Call PutSiteFile
  !else if "${Folder}" == ""
    SetOutPath "$INSTDIR"
    File "${PROGRAM_DIR}/${Name}"
  !else
    SetOutPath "$INSTDIR\${Folder}"
    File "${PROGRAM_DIR}/${Folder}/${Name}"
  !endif
!macroend

; A row of program-folder.nsh: its file out of the program folder.
!macro Remove Kind Folder Name
  !if "${Kind}" == "site"
    Push "${Name}"
    Call un.RemoveSiteFile
  !else if "${Folder}" == ""
    Delete "$INSTDIR\${Name}"
  !else
    Delete "$INSTDIR\${Folder}\${Name}"
    RMDir "$INSTDIR\${Folder}"
  !endif
!macroend

; Push NAME, Call: the site's file NAME into the program folder, with this
; release's stock file in $PLUGINSDIR\stock\NAME and the stock file the last
; setup installed (if any) in stock\NAME of the program folder.
Function PutSiteFile
  Exch $1
  Push $2
  Push $3
  StrCpy $2 "$PLUGINSDIR\stock\$1"
  StrCpy $3 1  ; 0 when the site's own file is kept
  ${If} ${FileExists} "$INSTDIR\$1"
    !insertmacro FilesAlike "" "$INSTDIR\$1" "$2" $3
    ${If} $3 = 1
      !insertmacro Note "$1 is this release's stock file"
    ${Else}
      !insertmacro FilesAlike "" "$INSTDIR\$1" "$INSTDIR\stock\$1" $3
      ${If} $3 = 1
        !insertmacro CopyFile "$2" "$INSTDIR\$1"
        !insertmacro Note "Replaced $1, the stock file of the earlier setup"
      ${Else}
        !insertmacro CopyFile "$2" "$INSTDIR\$1.new"
        !insertmacro Note "Kept the site's $1; this release's stock $1 is $INSTDIR\$1.new"
        ${If} $KeptNames == ""
          StrCpy $KeptNames "$1"
          StrCpy $KeptNew "$1.new"
        ${Else}
          StrCpy $KeptNames "$KeptNames, $1"
          StrCpy $KeptNew "$KeptNew, $1.new"
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${Else}
    !insertmacro CopyFile "$2" "$INSTDIR\$1"
    !insertmacro Note "Installed $1"
  ${EndIf}
  ; A NAME.new an earlier setup put there, beside a file no longer kept.
  ${If} $3 = 1
  ${AndIf} ${FileExists} "$INSTDIR\$1.new"
    !insertmacro FilesAlike "" "$INSTDIR\$1.new" "$INSTDIR\stock\$1" $3
    ${If} $3 = 0
      !insertmacro FilesAlike "" "$INSTDIR\$1.new" "$2" $3
    ${EndIf}
    ${If} $3 = 1
      Delete "$INSTDIR\$1.new"
      !insertmacro Note "Removed $1.new, which an earlier setup put there"
    ${EndIf}
  ${EndIf}
  CreateDirectory "$INSTDIR\stock"
  !insertmacro CopyFile "$2" "$INSTDIR\stock\$1"
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Push NAME, Call: NAME goes when it is still the stock file the setup
; installed, and so does a NAME.new the setup put beside it.
Function un.RemoveSiteFile
  Exch $1
  Push $2
  ${If} ${FileExists} "$INSTDIR\$1"
    !insertmacro FilesAlike "un." "$INSTDIR\$1" "$INSTDIR\stock\$1" $2
    ${If} $2 = 1
      Delete "$INSTDIR\$1"
    ${Else}
      Call un.OpenLog
      !insertmacro Note "Kept $INSTDIR\$1: the site changed it"
      ${If} $KeptNames == ""
        StrCpy $KeptNames "$1"
      ${Else}
        StrCpy $KeptNames "$KeptNames, $1"
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\$1.new"
    !insertmacro FilesAlike "un." "$INSTDIR\$1.new" "$INSTDIR\stock\$1" $2
    ${If} $2 = 1
      Delete "$INSTDIR\$1.new"
    ${Else}
      Call un.OpenLog
      !insertmacro Note "Kept $INSTDIR\$1.new: not the stock file the setup put there"
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\stock\$1"
  Pop $2
  Pop $1
FunctionEnd

; uninstall.log, opened when the uninstaller first leaves a file.
Function un.OpenLog
  ${If} $Log == ""
    FileOpen $Log "$INSTDIR\uninstall.log" w
    FileWrite $Log "The uninstaller of Kormilan ${VERSION} left these files in $INSTDIR:$\r$\n"
  ${EndIf}
FunctionEnd

; The folder of an installed Kormilan whose uninstaller is still there, or "".
!macro FindInstalled
  SetRegView 64
  ReadRegStr $Existing HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${IfNot} ${FileExists} "$Existing\uninstall.exe"
    StrCpy $Existing ""
  ${EndIf}
!macroend

Function .onInit
  !insertmacro FindInstalled
  ${If} ${Silent}
  ${AndIf} $Existing != ""
  ${AndIf} $Existing != $INSTDIR
    FileOpen $0 "${REFUSAL_LOG}" w
    FileWrite $0 "Kormilan ${VERSION} was not installed into $INSTDIR: Kormilan is installed in $Existing. Update it there (/D=$Existing, or no /D), or uninstall it first.$\r$\n"
    FileClose $0
    SetErrorLevel ${REFUSED_EXIT_CODE}
    Quit
  ${EndIf}
FunctionEnd

; The directory page: another folder than the installed Kormilan's is
; refused, so that a second installation does not take over its Start-menu
; and Apps entries.
Function CheckFolder
  ${If} $Existing != ""
  ${AndIf} $Existing != $INSTDIR
    MessageBox MB_OK|MB_ICONSTOP "Kormilan is installed in $Existing.$\r$\n$\r$\nChoose that folder to update it, or uninstall it first to install Kormilan elsewhere."
    Abort
  ${EndIf}
FunctionEnd

Section "Kormilan"
  InitPluginsDir
  SetOutPath "$INSTDIR"
  FileOpen $Log "$INSTDIR\install.log" w
  !insertmacro Note "Kormilan ${VERSION} into $INSTDIR"
  !insertmacro ProgramFolder "!insertmacro Put"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\Kormilan"
  CreateShortcut "$SMPROGRAMS\Kormilan\Kormilator.lnk" "$INSTDIR\Kormilator.exe" "" \
    "$INSTDIR\Kormilator.exe" 0 SW_SHOWNORMAL "" "Kormilator: group a file of cases"
  CreateShortcut "$SMPROGRAMS\Kormilan\Kormilan.lnk" "$SYSDIR\cmd.exe" '/k cd /d "$INSTDIR"' \
    "$SYSDIR\cmd.exe" 0 SW_SHOWNORMAL "" "Kormilan: kormil in a command prompt"
  CreateShortcut "$SMPROGRAMS\Kormilan\Kormilan documentation.lnk" "$INSTDIR\doc" "" "" 0 \
    SW_SHOWNORMAL "" "Kormilan: README, result files, quality and summary files"
  CreateShortcut "$SMPROGRAMS\Kormilan\Uninstall Kormilan.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kormilan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kormilan team"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  StrCpy $FinishText "Kormilan ${VERSION} is installed in $INSTDIR."
  ${If} $KeptNames != ""
    StrCpy $FinishText "$FinishText$\r$\n$\r$\nThe site's own settings were kept: $KeptNames. This release's stock files are beside them: $KeptNew."
  ${EndIf}
  !insertmacro Note "Done"
  FileClose $Log
  StrCpy $Log ""
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\uninstall.log"
  !insertmacro ProgramFolder "!insertmacro Remove"
  RMDir "$INSTDIR\stock"
  Delete "$INSTDIR\install.log"
  Delete "$INSTDIR\uninstall.exe"
  ${If} $Log != ""
    FileClose $Log
    MessageBox MB_OK|MB_ICONINFORMATION "The settings the site changed were left in $INSTDIR: $KeptNames.$\r$\n$\r$\nuninstall.log there names them." /SD IDOK
  ${EndIf}
  ; Only an empty folder goes: files a user left there stay.
  RMDir "$INSTDIR"
  ; The Start-menu and Apps entries, when they are this installation's.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
    Delete "$SMPROGRAMS\Kormilan\Kormilator.lnk"
    Delete "$SMPROGRAMS\Kormilan\Kormilan.lnk"
    Delete "$SMPROGRAMS\Kormilan\Kormilan documentation.lnk"
    Delete "$SMPROGRAMS\Kormilan\Uninstall Kormilan.lnk"
    RMDir "$SMPROGRAMS\Kormilan"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
