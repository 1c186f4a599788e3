/*
 * Runs a Windows dialog that starts kormil and kormil-explain as child processes and shows how
 * they ended. A click on start builds the argument list from the controls and launches kormil with
 * its standard error on a pipe; a timer then polls the pipe and the process, and once it has ended
 * the outcome goes through window_rules to become a message and a set of enabled buttons. The work
 * happens on the dialog's thread, with Running telling whether the stored process handles are
 * live. Texts are held in UTF-8 and converted where Windows or kormil needs another encoding, and
 * hooks can stand in for the dialogs and viewers.
 */
#include "frontend/windows/kormilator_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/file_tool.h"
#include "common/path_names.h"
#include "common/windows_command_line.h"
#include "frontend/window_rules.h"
#include "frontend/windows/kormilator_ids.h"

namespace wr = window_rules;

// Converts in two passes: the first call only counts the UTF-16 units, the second fills a string
// of exactly that size. The length is passed explicitly, so no terminator is counted; the two
// UTF-8 bytes of "ä" give n = 1. Empty text returns early because the call fails for a length of
// 0.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

// The reverse of Wide, with the same two passes; "ä" as one UTF-16 unit gives n = 2 bytes.
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

// Splits the wide command line anew, so that file names outside the system's code page survive.
// The program name comes first; the list is empty when the split fails. CommandLineToArgvW returns
// one block, so a single LocalFree releases it.
std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
  }
  return args;
}

namespace {

constexpr UINT_PTR kRunTimer = 1;   // kormil's pipe and end, ten times a second
constexpr UINT_PTR kKillTimer = 2;  // a cancelled kormil that does not end

// The controls and the names of the Qt window's objects, whose texts they
// show.
const std::pair<int, const char*> kControlNames[] = {
    {IDC_GROUPBOX3, "GroupBox3"}, {IDC_OPENBTN, "OpenBtn"},       {IDC_OPENLABEL, "OpenLabel"},
    {IDC_GROUPBOX1, "GroupBox1"}, {IDC_GROUPBOX4, "GroupBox4"},   {IDC_GROUPBOX5, "GroupBox5"},
    {IDC_SPRACHE, "Sprache"},     {IDC_GROUPBOX2, "GroupBox2"},   {IDC_SAVELABEL, "SaveLabel"},
    {IDC_STARTBTN, "StartBtn"},   {IDC_CANCELBTN, "CancelBtn"},   {IDC_REPORTBOX, "ReportBox"},
    {IDC_REPORTBTN, "ReportBtn"}, {IDC_EXPLAINBTN, "ExplainBtn"},
};

// The controls that would change a run: disabled while it goes on.
constexpr int kRunControls[] = {IDC_OPENBTN,   IDC_BTNVIEWSOURCE, IDC_BTNVIEWDEST, IDC_STARTBTN,
                                IDC_REPORTBOX, IDC_REPORTBTN,     IDC_CWLIST,      IDC_GROUPERLIST,
                                IDC_LANGUAGE0, IDC_LANGUAGE1,     IDC_LANGUAGE2};

// "\r" breaks the lines of a shared text; a dialog wants CR LF.
std::wstring Shown(const std::string& text) {
  // Each "\r" and each "\n" becomes a break of its own: "a\rb" gives two lines, while "a\r\nb"
  // would give an empty line between them. Texts passed here should therefore use one character
  // per break.
  std::wstring wide;
  for (const wchar_t c : Wide(text)) {
    if (c == L'\r' || c == L'\n')
      wide += L"\r\n";
    else
      wide += c;
  }
  return wide;
}

// kormil writes 8-bit texts in the system's code page.
std::string FromCodePage(const std::string& bytes) {
  // Goes through UTF-16, since Windows converts between two 8-bit encodings only by that route.
  // Callers pass whole texts, not pieces, so that a multi-byte character is not split.
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), nullptr, 0);
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), int(bytes.size()), wide.data(), n);
  return Utf8(wide);
}

// Characters the system's code page lacks are replaced by its default character, so the result may
// not convert back to the same text.
std::string ToCodePage(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(std::size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

// The directory of this program (common/file_tool.h), in UTF-8.
std::string ProgramDirectoryText() { return FromCodePage(ProgramDirectory()); }

// Tells whether a usable result exists: a file, not a directory, of at least 128 bytes. The
// division drops the remainder, so 127 bytes give 0 and count as no result, 128 give 1 and count
// as one. CheckRun passes the answer on to JudgeRun.
bool ResultFilePresent(const std::string& name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(name).c_str(), GetFileExInfoStandard, &data)) return false;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  // Windows hands out the size in two 32-bit halves; the high one is widened before the shift, or
  // its bits would be lost.
  const unsigned long long size =
      (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return size / 128 > 0;
}

// Replaces the file with one line in the system's code page. A short write counts as a failure,
// just as a failed one does.
bool WriteCommandFile(const std::string& name, const std::string& commandLine) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const std::string line = ToCodePage(commandLine) + "\r\n";
  DWORD written = 0;
  const bool ok =
      WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr) && written == line.size();
  // CloseHandle stands first so that the handle is closed even when the write failed.
  return CloseHandle(file) && ok;
}

// Returns an empty file name when the user cancels, which OpenBtnClick takes as no change.
TDialogChoice ChooseWithDialog(HWND owner) {
  // The buffer is zeroed because the dialog reads it as the initial file name, and an empty one
  // means none. Its size leaves room for the longest path Windows allows.
  std::array<wchar_t, 32768> name{};
  std::wstring filters;
  for (const auto& [filter, pattern] :
       {std::pair{wr::kBfsFilter, wr::kBfsPattern}, std::pair{wr::kSpgFilter, wr::kSpgPattern}}) {
    // The filter list is made of pairs, text then pattern, each ended by a NUL. The NUL that
    // c_str() adds after the last pair makes the double NUL that ends the list.
    filters += Wide(filter) + L'\0' + Wide(pattern) + L'\0';
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = DWORD(name.size());
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return {};
  // The dialog writes the chosen filter back, counted from 1. Whatever is not 2 becomes 1, so
  // InputFormatForFilter sees only these two numbers.
  return {Utf8(name.data()), dialog.nFilterIndex == 2 ? 2 : 1};
}

// Starts `argv` without waiting and without a window; false when it could
// not be started.
bool StartDetached(const std::vector<std::string>& argv) {
  // CreateProcessW may write into its command line, so it needs a modifiable buffer of its own.
  std::wstring commandLine = Wide(WindowsCommandLine(argv));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // With no application name given, Windows takes the program from the command line and searches
  // for it, which is how a bare "notepad.exe" is found.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  // Closing the handles does not end the program; it only gives up this process's hold on it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::string LastErrorText() {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the function stores the address of a buffer it allocated in `text`, hence
  // the cast, and LocalFree must release it. IGNORE_INSERTS keeps placeholders such as %1 from
  // being filled from arguments that are not passed.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = n ? Utf8(std::wstring(text, n)) : "error " + std::to_string(GetLastError());
  LocalFree(text);
  return result;
}

// A program started without a window and without waiting: its process,
// and the read end of the pipe its standard error goes to.
struct TStarted {
  // When this is not null, the caller owns it and ErrorPipe and must close both.
  HANDLE Process = nullptr;  // null when it could not be started: Error says why
  DWORD Id = 0;
  HANDLE ErrorPipe = nullptr;
  std::string Error;
};

// Starts `argv` from its argument list in `directory`, standard input from
// NUL, standard output to `output` (NUL when null), standard error into a
// pipe; `flags` are CreateProcessW's.
TStarted StartWithErrorPipe(const std::vector<std::string>& argv, const std::string& directory,
                            HANDLE output, DWORD flags) {
  TStarted started;
  // The child can only use handles marked inheritable; this marks NUL and both ends of the pipe as
  // such.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  const HANDLE none =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherit, OPEN_EXISTING, 0, nullptr);
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0) || none == INVALID_HANDLE_VALUE) {
    started.Error = LastErrorText();
  } else {
    // The child needs only the write end, so the read end is taken out of the inheritance again.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = none;
    startup.hStdOutput = output ? output : none;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = Wide(WindowsCommandLine(argv));
    // Naming argv[0] as the application starts exactly that file without a search, so argv must
    // not be empty. TRUE lets the child inherit the handles set in `startup`.
    if (CreateProcessW(Wide(argv[0]).c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                       nullptr, Wide(directory).c_str(), &startup, &process)) {
      CloseHandle(process.hThread);
      started.Process = process.hProcess;
      started.Id = process.dwProcessId;
      started.ErrorPipe = readEnd;
      // The read end now belongs to `started`; clearing it here keeps the loop below from closing
      // it.
      readEnd = nullptr;
    } else {
      started.Error = LastErrorText();
    }
  }
  // Closes what this process no longer needs, on success and failure alike. The child has its own
  // copy of the write end; if this one stayed open, the pipe would not count as broken after the
  // child ended.
  for (const HANDLE h : {writeEnd, none, readEnd})
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return started;
}

// What the pipe holds now, without waiting.
std::string ReadAvailable(HANDLE pipe) {
  std::string bytes;
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    const std::size_t at = bytes.size();
    bytes.resize(at + available);
    DWORD got = 0;
    if (!ReadFile(pipe, bytes.data() + at, available, &got, nullptr) || got == 0) {
      bytes.resize(at);
      break;
    }
    // A read may bring fewer bytes than the peek announced; the string is cut back to what
    // arrived.
    bytes.resize(at + got);
  }
  return bytes;
}

// kormil as it runs: its process, the read end of its standard error and
// what came through it.
struct TKormilProcess {
  HANDLE Process = nullptr;
  DWORD Id = 0;
  HANDLE ErrorPipe = nullptr;
  TErrorOutputSplitter Splitter;
  TRunProgress Progress;
  std::string ErrorOutput;  // kept tail of its messages, 8-bit as written
};

// State of the one dialog. Some of it lives in the controls themselves: whether IDC_BTNVIEWDEST is
// enabled also decides whether a case can be explained.
class TDialog {
 public:
  explicit TDialog(TDialogHooks hooks) : Hooks(std::move(hooks)) {}

  static INT_PTR CALLBACK Procedure(HWND wnd, UINT message, WPARAM w, LPARAM l) {
    // The first message that carries the object's address is WM_INITDIALOG, from DialogBoxParamW.
    // Messages that come before it find a null pointer and get FALSE, the default handling.
    if (message == WM_INITDIALOG) SetWindowLongPtrW(wnd, DWLP_USER, l);
    auto* self = reinterpret_cast<TDialog*>(GetWindowLongPtrW(wnd, DWLP_USER));
    return self ? self->Handle(wnd, message, w, l) : FALSE;
  }

 private:
  INT_PTR Handle(HWND wnd, UINT message, WPARAM w, LPARAM l);
  void Create(HWND wnd);
  HWND Item(int id) const { return GetDlgItem(Wnd, id); }
  void SetText(int id, const std::string& utf8) { SetDlgItemTextW(Wnd, id, Shown(utf8).c_str()); }
  void Enable(int id, bool on) { EnableWindow(Item(id), on ? TRUE : FALSE); }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
  bool Checked(int id) const { return IsDlgButtonChecked(Wnd, id) == BST_CHECKED; }
  std::string SelectedItem(int list, const std::vector<std::string>& items) const;

  void OpenBtnClick();
  void StartBtnClick();
  void CancelBtnClick();
  void ReportBtnClick();
  // Needs a finished report and a ticked box, so it must be called after a change to either.
  void UpdateReportButton() { Enable(IDC_REPORTBTN, ReportReady && Checked(IDC_REPORTBOX)); }
  std::string CaseId() const;
  // Depends on Running, the result button and the case id; call it after changing one of them, not
  // before.
  void UpdateExplainButton() {
    Enable(IDC_EXPLAINBTN, !Running && Enabled(IDC_BTNVIEWDEST) && !CaseId().empty());
  }
  void ExplainBtnClick();
  void ReadErrors();
  void CheckRun();
  void EndRun(const wr::TRunEnd& end);
  void ShowProgress(const TRunProgress& progress);
  void Message(bool error, const std::string& text);

  TDialogHooks Hooks;
  HWND Wnd = nullptr;
  // In UTF-8. InFileName is empty until a file is chosen, and ReportFileName is empty when no
  // report was asked for. ProgramDir and CommandLine are set at each start and used again for the
  // texts of its verdict.
  std::string InFileName, OutFileName, ReportFileName, ProgramDir, CommandLine;
  int FilterNumber = 1;
  bool ReportReady = false;
  // Cancelled means the end was requested, not reached: Running stays true until CheckRun sees the
  // process gone. CloseAfterRun makes CheckRun close the window at that point.
  bool Running = false, Cancelled = false, CloseAfterRun = false;
  // The controls of kRunControls with their state at the start, for CheckRun to put back.
  std::vector<std::pair<int, bool>> EnabledBeforeRun;
  TKormilProcess Kormil;
};

std::string TDialog::SelectedItem(int list, const std::vector<std::string>& items) const {
  // Without a selection the list answers -1, which gives "". The row is used as an index into
  // `items`, so the list must keep the order in which Create filled it.
  const LRESULT row = SendDlgItemMessageW(Wnd, list, LB_GETCURSEL, 0, 0);
  return row >= 0 && std::size_t(row) < items.size() ? items[std::size_t(row)] : std::string();
}

void TDialog::Create(HWND wnd) {
  // Must come first, since SetText and the other helpers reach the controls through Wnd.
  Wnd = wnd;
  SetWindowTextW(wnd, Wide(std::string(wr::ControlText("Form1"))).c_str());
  for (const auto& [id, name] : kControlNames) SetText(id, std::string(wr::ControlText(name)));
  const auto fill = [&](int id, const std::vector<std::string>& items) {
    for (const std::string& item : items)
      SendDlgItemMessageW(wnd, id, LB_ADDSTRING, 0, LPARAM(Wide(item).c_str()));
    // Selects the last item, the newest version; of four items that is row 3.
    SendDlgItemMessageW(wnd, id, LB_SETCURSEL, WPARAM(items.size() - 1), 0);
  };
  fill(IDC_CWLIST, wr::CostWeightVersionItems());
  fill(IDC_GROUPERLIST, wr::GrouperVersionItems());
  const int languages[] = {IDC_LANGUAGE0, IDC_LANGUAGE1, IDC_LANGUAGE2};
  for (std::size_t i = 0; i < 3; ++i) SetText(languages[i], wr::LanguageItems()[i]);
  CheckRadioButton(wnd, IDC_LANGUAGE0, IDC_LANGUAGE2, IDC_LANGUAGE0);
  // The view buttons show the system's document icon.
  SHSTOCKICONINFO icon{};
  icon.cbSize = sizeof icon;
  if (SUCCEEDED(SHGetStockIconInfo(SIID_DOCASSOC, SHGSI_ICON | SHGSI_SMALLICON, &icon))) {
    for (const int id : {IDC_BTNVIEWSOURCE, IDC_BTNVIEWDEST})
      SendDlgItemMessageW(wnd, id, BM_SETIMAGE, IMAGE_ICON, LPARAM(icon.hIcon));
  }
  SendDlgItemMessageW(wnd, IDC_PROGRESSBAR, PBM_SETRANGE32, 0, 100);
}

void TDialog::Message(bool error, const std::string& text) {
  if (Hooks.ShowMessage) return Hooks.ShowMessage(error, text);
  MessageBoxW(Wnd, Shown(text).c_str(), L"Kormilator",
              MB_OK | (error ? UINT{MB_ICONERROR} : UINT{MB_ICONINFORMATION}));
}

void TDialog::OpenBtnClick() {
  const TDialogChoice choice = Hooks.ChooseFile ? Hooks.ChooseFile() : ChooseWithDialog(Wnd);
  if (choice.FileName.empty()) return;
  FilterNumber = choice.FilterNumber;
  InFileName = choice.FileName;
  SetText(IDC_OPENLABEL, InFileName);
  OutFileName = DefaultResultFileName(InFileName);
  SetText(IDC_SAVELABEL, OutFileName);
  Enable(IDC_BTNVIEWSOURCE, true);
  Enable(IDC_STARTBTN, true);
  // OutFileName now names a result that no run has produced for this input. This must precede
  // UpdateExplainButton, which reads the state of this button.
  Enable(IDC_BTNVIEWDEST, false);
  // A report of the earlier input file is not this file's report.
  ReportFileName.clear();
  ReportReady = false;
  UpdateReportButton();
  UpdateExplainButton();
}

void TDialog::ReportBtnClick() {
  if (ReportFileName.empty()) return;
  // The file may have gone since the run, so its presence is checked at each click.
  if (GetFileAttributesW(Wide(ReportFileName).c_str()) == INVALID_FILE_ATTRIBUTES) {
    Message(true, wr::MissingReportMessage(ReportFileName));
    return;
  }
  if (Hooks.OpenViewer) return Hooks.OpenViewer(ReportFileName, true);
  ShellExecuteW(Wnd, L"open", Wide(ReportFileName).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TDialog::StartBtnClick() {
  if (Running || InFileName.empty()) return;
  ReportReady = false;
  UpdateReportButton();
  ProgramDir = ProgramDirectoryText();

  wr::TWindowRun run;
  run.InFileName = InFileName;
  run.InFormat = wr::InputFormatForFilter(FilterNumber);
  run.CwVersion = SelectedItem(IDC_CWLIST, wr::CostWeightVersionItems());
  run.GrouperVersion =
      wr::GrouperVersionFromItem(SelectedItem(IDC_GROUPERLIST, wr::GrouperVersionItems()));
  run.Language = wr::LanguagePiece(Checked(IDC_LANGUAGE1) ? 1 : Checked(IDC_LANGUAGE2) ? 2 : 0);
  ReportFileName = Checked(IDC_REPORTBOX) ? wr::ReportFileNameFor(OutFileName) : std::string();
  run.ReportFile = ReportFileName;
  CommandLine = wr::CommandLineText(run);
  SetText(IDC_LABEL1, CommandLine);
  // A failure here is only noted on standard error; the run goes on without the file.
  if (!Hooks.CommandFile.empty() && !WriteCommandFile(Hooks.CommandFile, CommandLine))
    std::fprintf(stderr, "Kormilator: cannot write %s\n", Hooks.CommandFile.c_str());

  // kormil runs in its own directory, where it finds kormil.ini, from an
  // argument list; its progress comes on standard error.
  std::vector<std::string> argv = {ProgramDir + "kormil.exe"};
  for (std::string& arg : wr::CommandArguments(run)) argv.push_back(std::move(arg));
  argv.push_back(kProgressArgument);

  // A group of its own, so that a cancel reaches kormil (and its grouper)
  // alone; a console without a window.
  const TStarted started =
      StartWithErrorPipe(argv, ProgramDir, nullptr, CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP);
  // Nothing has been disabled yet and no timer runs, so a failed start can go straight to the
  // verdict. TRunEnd's default of Started = false marks the case.
  if (!started.Process) {
    wr::TRunEnd failed;
    failed.StartError = started.Error;
    EndRun(failed);
    return;
  }
  // A fresh object, so that no messages, progress or half-read line of the previous run mix into
  // this one.
  Kormil = TKormilProcess{};
  Kormil.Process = started.Process;
  Kormil.Id = started.Id;
  Kormil.ErrorPipe = started.ErrorPipe;

  Running = true;
  Cancelled = false;
  EnabledBeforeRun.clear();
  for (const int id : kRunControls) {
    // The state is recorded before the control is disabled; the other way round, CheckRun would
    // restore everything as disabled.
    EnabledBeforeRun.push_back({id, Enabled(id)});
    Enable(id, false);
  }
  Enable(IDC_CANCELBTN, true);
  UpdateExplainButton();
  ShowProgress(TRunProgress{});
  SetTimer(Wnd, kRunTimer, 100, nullptr);
}

// The splitter updates Progress and returns the text to keep as error output. Stage and Done are
// compared before and after, so the bar and its caption are redrawn only when one of them changed.
void TDialog::ReadErrors() {
  const std::string bytes = ReadAvailable(Kormil.ErrorPipe);
  if (bytes.empty()) return;
  const std::string before = Kormil.Progress.Stage + ';' + std::to_string(Kormil.Progress.Done);
  wr::KeepErrorTail(Kormil.ErrorOutput, Kormil.Splitter.Take(bytes, Kormil.Progress));
  if (Kormil.Progress.Stage + ';' + std::to_string(Kormil.Progress.Done) != before)
    ShowProgress(Kormil.Progress);
}

// Called by the run timer. Until the process has ended it only passes on new output; after that it
// cleans up once and reports.
void TDialog::CheckRun() {
  ReadErrors();
  // A wait of 0 milliseconds only asks whether the process has ended and does not hold up the
  // window.
  if (WaitForSingleObject(Kormil.Process, 0) != WAIT_OBJECT_0) return;
  KillTimer(Wnd, kRunTimer);
  KillTimer(Wnd, kKillTimer);
  // kormil may have written between the first read and its end; this second read collects those
  // last lines before the pipe is closed.
  ReadErrors();
  wr::KeepErrorTail(Kormil.ErrorOutput, Kormil.Splitter.Rest());
  // Starts as a failure, so that an exit code that cannot be read does not pass for success.
  DWORD code = 1;
  GetExitCodeProcess(Kormil.Process, &code);
  CloseHandle(Kormil.Process);
  CloseHandle(Kormil.ErrorPipe);
  Kormil.Process = Kormil.ErrorPipe = nullptr;

  // Cleared before EndRun shows its message: a message box dispatches messages, and a timer
  // message still in the queue must not reach the closed handles.
  Running = false;
  // Restores the old states first; EndRun then sets the result and report buttons according to the
  // verdict.
  for (const auto& [id, enabled] : EnabledBeforeRun) Enable(id, enabled);
  Enable(IDC_CANCELBTN, false);
  ShowProgress(TRunProgress{});
  if (CloseAfterRun) {
    // The user asked to close the window: it closes without a word on the
    // run they cancelled.
    EndDialog(Wnd, 0);
    return;
  }
  wr::TRunEnd end;
  end.Started = true;
  end.ExitCode = static_cast<int>(code);
  end.Cancelled = Cancelled;
  end.ResultPresent = ResultFilePresent(OutFileName);
  end.ReportAsked = !ReportFileName.empty();
  end.ErrorText = wr::ErrorOutputText(FromCodePage(Kormil.ErrorOutput));
  EndRun(end);
}

// The result button is set before UpdateExplainButton reads it. The message comes last because it
// waits for the user, who then sees the buttons already in their new state.
void TDialog::EndRun(const wr::TRunEnd& end) {
  const wr::TRunVerdict verdict = wr::JudgeRun(end, CommandLine, ProgramDir);
  if (!verdict.KeepResultButton) Enable(IDC_BTNVIEWDEST, verdict.ResultViewable);
  ReportReady = verdict.ReportReady;
  UpdateReportButton();
  UpdateExplainButton();
  Message(verdict.IsError, verdict.Message);
}

// Reads at most 255 characters, as the terminator takes one of the 256, and strips blanks and tabs
// at both ends: " 4711 " gives "4711". A field with only blanks gives "", which keeps the explain
// button disabled.
std::string TDialog::CaseId() const {
  std::wstring text(256, L'\0');
  text.resize(std::size_t(GetDlgItemTextW(Wnd, IDC_CASEIDEDIT, text.data(), int(text.size()))));
  std::string id = Utf8(text);
  while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) id.pop_back();
  while (!id.empty() && (id.front() == ' ' || id.front() == '\t')) id.erase(0, 1);
  return id;
}

void TDialog::ExplainBtnClick() {
  // The conditions are worked out anew, so a click that arrives when they do not hold does
  // nothing.
  UpdateExplainButton();
  if (!Enabled(IDC_EXPLAINBTN)) return;
  const std::string dir = ProgramDirectoryText();
  std::string account = Hooks.ExplainFile;
  if (account.empty()) {
    // MAX_PATH + 1 is the longest path GetTempPathW reports. Its result ends in a separator, which
    // is cut below because ExplainFileName is given a directory without one.
    std::wstring temp(MAX_PATH + 1, L'\0');
    temp.resize(GetTempPathW(DWORD(temp.size()), temp.data()));
    while (!temp.empty() && (temp.back() == L'\\' || temp.back() == L'/')) temp.pop_back();
    account = wr::ExplainFileName(Utf8(temp));
  }
  std::vector<std::string> argv = {dir + "kormil-explain.exe"};
  const int language = Checked(IDC_LANGUAGE1) ? 1 : Checked(IDC_LANGUAGE2) ? 2 : 0;
  for (std::string& arg : wr::ExplainArguments(OutFileName, CaseId(), language))
    argv.push_back(std::move(arg));

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // The file is opened as inheritable because kormil-explain writes its account straight into this
  // handle as its standard output.
  const HANDLE out = CreateFileW(Wide(account).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string startError, errors;
  DWORD code = 1;
  std::size_t bytes = 0;
  if (out == INVALID_HANDLE_VALUE) {
    startError = LastErrorText();
  } else {
    // The loop below handles no messages, so the window stands still until kormil-explain ends.
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const TStarted started = StartWithErrorPipe(argv, dir, out, CREATE_NO_WINDOW);
    if (started.Process) {
      // One account takes a fraction of a second; its messages are read as
      // they come, and one that hangs is ended after a minute.
      for (int waited = 0;; waited += 50) {
        // Emptying the pipe on every turn keeps kormil-explain from blocking on a full one, which
        // would look like a hang.
        wr::KeepErrorTail(errors, ReadAvailable(started.ErrorPipe));
        if (WaitForSingleObject(started.Process, 50) == WAIT_OBJECT_0) break;
        // First true at waited = 60050, after about 60.1 seconds. The loop goes on, so the process
        // is known to have ended before its exit code is read.
        if (waited > 60000) TerminateProcess(started.Process, 1);
      }
      wr::KeepErrorTail(errors, ReadAvailable(started.ErrorPipe));
      GetExitCodeProcess(started.Process, &code);
      CloseHandle(started.Process);
      CloseHandle(started.ErrorPipe);
    } else {
      startError = started.Error;
    }
    // Measured through the handle kept open here; `bytes` stays 0 when the size cannot be read.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(out, &size)) bytes = std::size_t(size.QuadPart);
    // Closed before a viewer opens the file, since an open write handle can keep other programs
    // out.
    CloseHandle(out);
  }
  const wr::TExplainVerdict verdict =
      wr::JudgeExplain(startError, int(code), bytes, wr::ErrorOutputText(FromCodePage(errors)));
  if (verdict.ShowAccount) {
    if (Hooks.OpenViewer)
      Hooks.OpenViewer(account, false);
    else
      StartDetached({"notepad.exe", account});
  }
  if (!verdict.Message.empty()) Message(verdict.IsError, verdict.Message);
}

// Only asks for the end and returns; CheckRun notices when it has come. A second call does
// nothing.
void TDialog::CancelBtnClick() {
  if (!Running || Cancelled) return;
  Cancelled = true;
  Enable(IDC_CANCELBTN, false);
  // Ctrl+Break to kormil's process group, through its console: kormil stops
  // its grouper and removes the files it was writing, as on SIGTERM.
  bool sent = false;
  // A process can be attached to one console at a time, so its own has to be given up before
  // AttachConsole can succeed.
  FreeConsole();
  if (AttachConsole(Kormil.Id)) {
    SetConsoleCtrlHandler(nullptr, TRUE);
    // The group's id equals kormil's process id because it was started with
    // CREATE_NEW_PROCESS_GROUP. This process is not in that group.
    sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, Kormil.Id) != FALSE;
    FreeConsole();
  }
  // A kormil that cannot be told (Wine 8 delivers no console events), or
  // does not end within five seconds, is ended; its grouper goes with it (a
  // job object ends it), and what they leave (the grouper's partial result
  // file) the next run replaces.
  if (!sent) TerminateProcess(Kormil.Process, 1);
  // Handle treats this timer as a single shot; CheckRun removes it when kormil ends sooner.
  SetTimer(Wnd, kKillTimer, 5000, nullptr);
}

void TDialog::ShowProgress(const TRunProgress& progress) {
  // A negative percentage shows as an empty bar.
  const int percent = ProgressPercent(progress);
  SendDlgItemMessageW(Wnd, IDC_PROGRESSBAR, PBM_SETPOS, WPARAM(percent < 0 ? 0 : percent), 0);
  SetText(IDC_PROGRESSLABEL, ProgressCaption(progress));
  if (Hooks.ProgressShown) Hooks.ProgressShown(Wnd, progress);
}

INT_PTR TDialog::Handle(HWND wnd, UINT message, WPARAM w, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Create(wnd);
      if (Hooks.Shown) Hooks.Shown(wnd);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(w) == IDC_CASEIDEDIT && HIWORD(w) == EN_CHANGE) {
        UpdateExplainButton();
        return TRUE;
      }
      // Escape and the close box arrive as IDCANCEL with a notification code of 0, which equals
      // BN_CLICKED, so they pass this test as well.
      if (HIWORD(w) != BN_CLICKED) return FALSE;
      switch (LOWORD(w)) {
        case IDC_OPENBTN:
          OpenBtnClick();
          break;
        case IDC_BTNVIEWSOURCE:
        case IDC_BTNVIEWDEST: {
          const std::string& file = LOWORD(w) == IDC_BTNVIEWSOURCE ? InFileName : OutFileName;
          if (Hooks.OpenViewer)
            Hooks.OpenViewer(file, false);
          else
            StartDetached({"notepad.exe", file});
          break;
        }
        case IDC_STARTBTN:
          StartBtnClick();
          break;
        case IDC_CANCELBTN:
          CancelBtnClick();
          break;
        case IDC_REPORTBOX:
          UpdateReportButton();
          break;
        case IDC_REPORTBTN:
          ReportBtnClick();
          break;
        case IDC_EXPLAINBTN:
          ExplainBtnClick();
          break;
        case IDCANCEL:  // Escape and the close box
          SendMessageW(wnd, WM_CLOSE, 0, 0);
          break;
        default:
          return FALSE;
      }
      return TRUE;
    case WM_TIMER:
      // KillTimer leaves messages already queued in place, so Running is checked before the
      // process handles are used.
      if (w == kRunTimer && Running) CheckRun();
      if (w == kKillTimer) {
        KillTimer(wnd, kKillTimer);
        if (Running) TerminateProcess(Kormil.Process, 1);
      }
      return TRUE;
    case WM_SETCURSOR:
      if (!Running) return FALSE;
      SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
      // A dialog procedure's return value only says that it handled the message; the real result
      // goes here. TRUE stops Windows from setting the cursor again.
      SetWindowLongPtrW(wnd, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_CLOSE: {
      if (!Running) {
        EndDialog(wnd, 0);
        return TRUE;
      }
      const std::string question = CloseDuringRunQuestion();
      const bool yes = Hooks.AskQuestion
                           ? Hooks.AskQuestion(question)
                           : MessageBoxW(wnd, Shown(question).c_str(), L"Kormilator",
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
      // The run can end while the question is open, as the box keeps dispatching timer messages.
      // The window then stays open with the verdict of that run. After an earlier cancel
      // CancelBtnClick does nothing, but CloseAfterRun still takes effect.
      if (yes && Running) {
        CloseAfterRun = true;
        CancelBtnClick();
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

// Shows the dialog and returns 0 once it is closed. DialogBoxParamW does not return before then,
// so the local `dialog` outlives the window that points to it.
int RunKormilatorDialog(HINSTANCE instance, TDialogHooks hooks) {
  // The progress bar's window class must be registered before a dialog that contains one is
  // created, or the creation fails.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  TDialog dialog(std::move(hooks));
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_FORM1), nullptr, TDialog::Procedure,
                  reinterpret_cast<LPARAM>(&dialog));
  return 0;
}
