/* The floor of the start-up benchmark under Wine (startup_wine.py): the least
 * a Win32 program does to show the compact window: a 381 x 179 popup centred
 * on the screen, painted as Torvane's main window is laid out (title strip,
 * background, footer strip), with two EDIT controls showing the Chinese tips
 * in grey in the Song face, the first one focused. No manifest, no common
 * controls, no pictures. */
#include <windows.h>

enum { WIDTH = 381, HEIGHT = 179, BAR_HEIGHT = 31, FOOTER_HEIGHT = 22 };

static HBRUSH field_brush;

static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT all = {0, 0, WIDTH, HEIGHT};
      RECT bar = {0, 0, WIDTH, BAR_HEIGHT};
      RECT footer = {0, HEIGHT - FOOTER_HEIGHT, WIDTH, HEIGHT};
      HBRUSH background = CreateSolidBrush(RGB(238, 253, 255));
      HBRUSH strip = CreateSolidBrush(RGB(0, 166, 218));
      FillRect(dc, &all, background);
      FillRect(dc, &bar, strip);
      FillRect(dc, &footer, strip);
      DeleteObject(background);
      DeleteObject(strip);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CTLCOLOREDIT:
      SetTextColor((HDC)wparam, RGB(0x6d, 0x6d, 0x6d));
      SetBkColor((HDC)wparam, RGB(255, 255, 255));
      return (LRESULT)field_brush;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wparam, lparam);
  }
}

static HWND field(HWND parent, HFONT font, int x, int y, int width, int height, const wchar_t* tip) {
  HWND edit = CreateWindowExW(0, L"EDIT", tip, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, x, y, width, height,
                              parent, NULL, GetModuleHandleW(NULL), NULL);
  SendMessageW(edit, WM_SETFONT, (WPARAM)font, FALSE);
  return edit;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command_line, int show) {
  (void)previous;
  (void)command_line;
  WNDCLASSEXW class_info;
  ZeroMemory(&class_info, sizeof class_info);
  class_info.cbSize = sizeof class_info;
  class_info.lpfnWndProc = procedure;
  class_info.hInstance = instance;
  class_info.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  class_info.lpszClassName = L"BenchCompactWindow";
  if (!RegisterClassExW(&class_info)) return 1;
  field_brush = CreateSolidBrush(RGB(255, 255, 255));
  const int x = (GetSystemMetrics(SM_CXSCREEN) - WIDTH) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - HEIGHT) / 2;
  HWND window = CreateWindowExW(0, L"BenchCompactWindow", L"Torvane v1.1", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                                WIDTH, HEIGHT, NULL, NULL, instance, NULL);
  if (!window) return 1;
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
  HWND keyword = field(window, font, 41, 79, 105, 20, L"输入关键词");
  field(window, font, 152, 79, 122, 20, L"输入旺旺或商品链接");
  ShowWindow(window, show);
  SetFocus(keyword);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  DeleteObject(field_brush);
  return 0;
}
