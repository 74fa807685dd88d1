// A storm of console input for bench/wine.sh: starts kartyas.exe in this console, waits for the
// first deal step, writes 10,000 key releases and then one key press into the console's input,
// and prints the milliseconds until the second step shows. The program is then ended. The texts
// that show the first and the second step come from the deal's record (bench/wine.sh).
// Usage: console_storm.exe path\to\kartyas.exe FIRST_STEP_TEXT SECOND_STEP_TEXT
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Whether the console's visible window shows `text` anywhere.
bool shows(HANDLE out, const std::wstring& text) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out, &info)) return false;
  const DWORD width = static_cast<DWORD>(info.dwSize.X);
  std::wstring row(width, L' ');
  for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
    DWORD got = 0;
    ReadConsoleOutputCharacterW(out, row.data(), width, COORD{0, y}, &got);
    if (row.find(text) != std::wstring::npos) return true;
  }
  return false;
}

bool wait_until_shown(HANDLE out, const std::wstring& text, DWORD timeout_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  while (GetTickCount64() < end) {
    if (shows(out, text)) return true;
    Sleep(1);
  }
  return false;
}

HANDLE open_console(const wchar_t* name, SECURITY_ATTRIBUTES& inherit) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD key(bool down, WORD vk, WORD scan, wchar_t ch) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.wVirtualScanCode = scan;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  return r;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  // The console itself is the program's standard handles, whatever this one's are.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE in = open_console(L"CONIN$", inherit);
  const HANDLE out = open_console(L"CONOUT$", inherit);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return 3;
  }
  int status = 0;
  if (!wait_until_shown(out, argv[2], 20000)) {
    status = 4;
  } else {
    Sleep(300);  // the program waits for its key
    std::vector<INPUT_RECORD> storm(10000, key(false, 'A', 30, L'a'));
    storm.push_back(key(true, 'X', 45, L'x'));
    const ULONGLONG start = GetTickCount64();
    DWORD written = 0;
    WriteConsoleInputW(in, storm.data(), static_cast<DWORD>(storm.size()), &written);
    if (wait_until_shown(out, argv[3], 60000)) {
      std::printf("storm of %lu events drained in %llu ms\n", written, GetTickCount64() - start);
    } else {
      status = 5;
    }
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  return status;
}
