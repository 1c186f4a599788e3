// A test build of the Windows dialog of Kormilator, driven from its command
// line as a user would click it:
//   kormilator_drive.exe INPUT-FILE FILTER ANSWER-FILE [PICTURE.bmp] [cancel]
// opens INPUT-FILE as if chosen with filter FILTER (1 "*.dat", 2 "*.spi"),
// picks "deutsch", presses "Starten", writes the message that ends the run
// ("error" or "information", a line end, the text) to ANSWER-FILE and
// closes. With PICTURE.bmp it saves a picture of the dialog while the
// grouper stage is under way; with "cancel" it presses "Abbrechen" then.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/windows/kormilator_dialog.h"
#include "frontend/windows/kormilator_ids.h"

namespace {

// The dialog as drawn, as a 24-bit BMP file.
bool SavePicture(HWND dialog, const std::string& name) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (!PrintWindow(dialog, memory, 0))
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + DWORD(stride) * DWORD(height);
  std::ofstream out(Wide(name).c_str(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
  out.write(static_cast<const char*>(bits), std::streamsize(stride) * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bool(out);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
  }
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: kormilator_drive INPUT-FILE FILTER ANSWER-FILE [PICTURE.bmp] [cancel]\n");
    return 2;
  }
  const std::string picture = args.size() > 4 && args[4] != "cancel" ? args[4] : std::string();
  const bool cancel = args.back() == "cancel";
  bool pictureTaken = false, cancelled = false;
  int exitCode = 1;

  TDialogHooks hooks;
  hooks.ChooseFile = [&] { return TDialogChoice{args[1], args[2] == "2" ? 2 : 1}; };
  hooks.OpenViewer = [](const std::string&, bool) {};
  hooks.AskQuestion = [](const std::string&) { return true; };
  HWND shown = nullptr;
  hooks.ShowMessage = [&](bool error, const std::string& text) {
    std::ofstream(Wide(args[3]).c_str(), std::ios::binary)
        << (error ? "error" : "information") << "\n"
        << text;
    exitCode = 0;
    PostMessageW(shown, WM_CLOSE, 0, 0);
  };
  hooks.Shown = [&](HWND dialog) {
    shown = dialog;
    PostMessageW(GetDlgItem(dialog, IDC_OPENBTN), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(dialog, IDC_LANGUAGE1), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(dialog, IDC_STARTBTN), BM_CLICK, 0, 0);
  };
  hooks.ProgressShown = [&](HWND dialog, const TRunProgress& progress) {
    if (progress.Stage != "grouper" || ProgressPercent(progress) < 40) return;
    if (!picture.empty() && !pictureTaken) {
      UpdateWindow(dialog);
      pictureTaken = SavePicture(dialog, picture);
    }
    if (cancel && !cancelled) {
      cancelled = true;
      PostMessageW(GetDlgItem(dialog, IDC_CANCELBTN), BM_CLICK, 0, 0);
    }
  };
  RunKormilatorDialog(instance, std::move(hooks));
  if (!picture.empty() && !pictureTaken) std::fprintf(stderr, "kormilator_drive: no picture\n");
  return exitCode;
}
