// SPDX-License-Identifier: GPL-3.0-or-later
// Windows, the message queue and the message loop, timers, accelerators.
//
// The program's windows are drawn by the program itself: a top-level window of
// a registered class owns one framebuffer (its client area) that every device
// context of the window and of its owner-drawn child buttons draws into; the
// screen shows that framebuffer. Child windows of the built-in class "BUTTON"
// with BS_OWNERDRAW are areas of their parent that take the mouse and ask the
// parent to draw them (WM_DRAWITEM). Dialogs and their controls are separate
// (see dialog.h).
//
// Thread: everything here runs on the thread that runs the message loop (the
// UI thread), except PostMessage, which any thread may call.
// Ownership: a window lives from CreateWindowEx until DestroyWindow; its handle
// is invalid afterwards (IsWindow says false; every call on it is refused).
#pragma once

#include <cstdint>

#include "platform/core/messages.h"
#include "platform/core/types.h"

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Message {
  WindowHandle window = nullptr;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// ---- window classes -------------------------------------------------------

enum : unsigned {
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  CS_DBLCLKS = 0x0008,
};

struct WindowClass {
  unsigned style = 0;
  WindowProcedure procedure = nullptr;
  const char* iconName = nullptr;  // a bitmap resource name shown as the window icon
  const char* className = nullptr;
};

// Registers a class for framebuffer windows; 0 on failure (no procedure, no
// name, or the name is taken), else a non-zero atom.
unsigned RegisterClass(const WindowClass& windowClass);
// Forgets a class no window of which is left; false otherwise.
bool UnregisterClass(const char* className);

// ---- windows --------------------------------------------------------------

enum : unsigned {
  WS_POPUP = 0x80000000u,
  WS_CHILD = 0x40000000u,
  WS_MINIMIZE = 0x20000000u,
  WS_VISIBLE = 0x10000000u,
  WS_DISABLED = 0x08000000u,
  WS_CAPTION = 0x00C00000u,
  WS_BORDER = 0x00800000u,
  WS_SYSMENU = 0x00080000u,
  WS_GROUP = 0x00020000u,
  WS_TABSTOP = 0x00010000u,
  WS_MINIMIZEBOX = 0x00020000u,
  WS_VSCROLL = 0x00200000u,
  WS_HSCROLL = 0x00100000u,
  BS_OWNERDRAW = 0x0000000Bu,
};

// CreateWindowEx's parameter that WM_CREATE receives in its lParam.
struct CreateParams {
  void* createParam = nullptr;
  WindowHandle parent = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  unsigned style = 0;
  const char* title = nullptr;
  const char* className = nullptr;
};

// Creates a window of a registered class (a top-level framebuffer window when
// WS_CHILD is absent) or of the built-in class "BUTTON" (child, BS_OWNERDRAW).
// For a child, controlId is its identifier, which its notices carry. A
// top-level window's size includes its border (one pixel each side with
// WS_BORDER). WM_CREATE is sent before this returns; when it returns -1 the
// window is destroyed and nullptr returned.
WindowHandle CreateWindowEx(unsigned exStyle, const char* className, const char* title, unsigned style, int x, int y,
                            int width, int height, WindowHandle parent, unsigned controlId, void* createParam);

bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

enum : int {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOW = 5,
  SW_MINIMIZE = 6,
  SW_RESTORE = 9,
};
bool ShowWindow(WindowHandle window, int command);
bool IsWindowVisible(WindowHandle window);
bool IsIconic(WindowHandle window);
// Paints at once if the window needs painting.
bool UpdateWindow(WindowHandle window);

enum : unsigned {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOACTIVATE = 0x0010,
};
// For a top-level window x, y are screen coordinates of its outer corner and
// width, height its outer size; for a child they are client coordinates of
// the parent and its size.
bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height, unsigned flags);
bool MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);

bool GetWindowRect(WindowHandle window, Rect* rect);  // screen coordinates, outer edges
bool GetClientRect(WindowHandle window, Rect* rect);  // (0, 0, width, height)
bool ClientToScreen(WindowHandle window, Point* point);
bool ScreenToClient(WindowHandle window, Point* point);

// Marks the window (or a part of it) for painting; WM_PAINT follows when the
// queue is empty. rect null means the whole client area.
bool InvalidateRect(WindowHandle window, const Rect* rect, bool erase);

WindowHandle GetParent(WindowHandle window);
WindowHandle GetDlgItem(WindowHandle window, unsigned controlId);
unsigned GetDlgCtrlID(WindowHandle window);
WindowHandle FindWindow(const char* className, const char* title);

// Gives the keyboard focus (and raises a top-level window); returns the window
// that had it.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
bool SetForegroundWindow(WindowHandle window);

bool SetWindowText(WindowHandle window, const char* text);
// Copies the text cut to size - 1; returns the characters copied.
int GetWindowText(WindowHandle window, char* buffer, int size);
int GetWindowTextLength(WindowHandle window);

bool EnableWindow(WindowHandle window, bool enable);

// The per-window pointer a procedure may keep.
void SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// ---- messages --------------------------------------------------------------

// Calls the window's procedure at once and returns its result.
LResult SendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Queues the message for the window; any thread. False for a window that is gone.
bool PostMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Queues WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);

// The default treatment of a message no handler took:
// WM_NCLBUTTONDOWN with HTCAPTION drags the window (with or without a window
// manager's help); WM_SYSKEYDOWN with F4 while Alt is down, and WM_SYSCOMMAND
// SC_CLOSE, send WM_CLOSE; WM_CLOSE destroys the window; WM_PAINT validates.
LResult DefWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

enum : unsigned { SC_CLOSE = 0xF060, SC_MINIMIZE = 0xF020 };

// Waits for the next message; false when it is WM_QUIT. Paint messages come
// when nothing else is queued; timer messages are not queued twice.
bool GetMessage(Message* message);
// Takes the next message if one is there (PM_REMOVE) or looks at it; never waits.
enum : unsigned { PM_NOREMOVE = 0, PM_REMOVE = 1 };
bool PeekMessage(Message* message, unsigned removeFlag);
void TranslateMessage(const Message* message);
LResult DispatchMessage(const Message* message);

// Runs queued messages until the queue is empty (no waiting). For tests and
// for the platform's own modal loops.
void PumpMessages();

// ---- timers -----------------------------------------------------------------

using TimerProcedure = void (*)(WindowHandle window, unsigned message, std::uintptr_t timerId, std::uint32_t time);
// Starts (or restarts) timer id of the window; non-zero on success. With a
// procedure its ticks call the procedure; without, they arrive as WM_TIMER.
std::uintptr_t SetTimer(WindowHandle window, std::uintptr_t timerId, unsigned periodMs, TimerProcedure procedure);
bool KillTimer(WindowHandle window, std::uintptr_t timerId);

// Milliseconds since the program started.
std::uint32_t GetTickCount();

// ---- accelerators -------------------------------------------------------------

struct AcceleratorEntry {
  unsigned virtualKey;
  unsigned commandId;
};
struct AcceleratorTable {
  const AcceleratorEntry* entries;
  unsigned count;
};
// A table from the resources, or nullptr.
const AcceleratorTable* LoadAccelerators(unsigned resourceId);
// When the message is a key press of a table entry (any focus within the
// thread's windows), sends the entry's WM_COMMAND to the window and returns 1.
int TranslateAccelerator(WindowHandle window, const AcceleratorTable* table, const Message* message);

// ---- screen -------------------------------------------------------------------

enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
int GetSystemMetrics(int index);

// Whether the window system lets a program place its windows and tells it
// where they are: X11 does, a Wayland compositor places them itself.
bool WindowPlacesKept();
// Moves a window's outer rectangle (x, y, width by height, screen
// coordinates) as little as needed to lie wholly on one screen: the screen
// that holds most of it, else the nearest; a window larger than its screen
// keeps its left or top edge on it.
void KeepOnScreen(int& x, int& y, int width, int height);

// Bits of a key message's lParam: Alt (the context code), and this platform's
// own marks for Shift and Control held at the key press.
constexpr LParam kKeyAltDown = LParam{1} << 29;
constexpr LParam kKeyShiftDown = LParam{1} << 25;
constexpr LParam kKeyControlDown = LParam{1} << 26;
// The key was already down: a WM_KEYDOWN of the keyboard's own repeat.
constexpr LParam kKeyRepeat = LParam{1} << 30;

// Key state: negative while the key is down.
short GetKeyState(unsigned virtualKey);

// ---- owner-drawn buttons ---------------------------------------------------------

enum : unsigned {
  ODT_BUTTON = 4,
  ODA_DRAWENTIRE = 0x0001,
  ODA_SELECT = 0x0002,
  ODA_FOCUS = 0x0004,
  ODS_SELECTED = 0x0001,
  ODS_FOCUS = 0x0010,
};
enum : unsigned { BN_CLICKED = 0, BN_DOUBLECLICKED = 5 };

// A device context's handle names a slot of the drawing layer's table and the
// generation of the context in it, as a window handle does (platform/core/types.h):
// once the context is released it stays invalid, also when a new context
// holds the slot or has the old one's address.
struct DcHandleTag;
using DcHandle = DcHandleTag*;

// What WM_DRAWITEM's lParam points to (wParam is the control identifier).
struct DrawItem {
  unsigned controlType = ODT_BUTTON;
  unsigned controlId = 0;
  unsigned itemId = 0;
  unsigned itemAction = 0;
  unsigned itemState = 0;
  WindowHandle item = nullptr;
  DcHandle dc = nullptr;
  Rect rect;
};
