// A small program for the end-to-end tests of the GTK backend: a form with a
// label, two edits, a clickable windowless shape and a web view. It reports
// what happens on standard output, one line per event, and takes commands on
// standard input, one per line, so that a test can drive it and wait on it.
//
// Commands (an edit is 1 or 2): navigate <address> | cover | maximize |
// restore | minimize | bounds | state | focus <edit> | text <edit> |
// settext <edit> <text> | select <edit> <start> <length> | digits <edit> | prepare |
// swallow-minimize <on|off> | msgbox <text> | throw | quit

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/controls/extctrls.h"
#include "platform/forms/application.h"
#include "platform/gtk/backend.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/webbrowser.h"
#include "platform/winapi/winapi.h"

namespace {

// Set during static initialisation, before main runs, so the reported times include the making of
// the backend.
const auto Started = std::chrono::steady_clock::now();

long long Elapsed() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Started).count();
}

void Say(const std::string& Line) {
  std::fputs((Line + "\n").c_str(), stdout);
  // Standard output into a pipe is buffered in blocks; without the flush a waiting test would not
  // see the line until the buffer filled or the program ended.
  std::fflush(stdout);
}

// Reports its first paint: the moment the window shows something.
class TPaintWitness : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(RGB(0, 128, 0));
    Canvas()->FillRect(ClientRect());
    // The fill above is due at every paint, the report only at the first.
    if (FPainted) return;
    FPainted = true;
    Say("first-paint " + std::to_string(Elapsed()));
  }

 private:
  bool FPainted = false;
};

// An edit with a one-pixel frame of its own, painted the way the skinned
// edit paints it: outside a paint, through GetWindowDC, and again in a
// second colour while the mouse is over it.
class TFramedEdit : public TEdit {
 public:
  using TEdit::TEdit;
  static constexpr TColor Normal = RGB(78, 160, 209);
  static constexpr TColor Hover = RGB(255, 128, 0);

  void WndProc(TMessage& Message) override {
    switch (Message.Msg) {
      // LParam points to the window's rectangle, which is cut down in place to the client area: an
      // edit of 200 x 22 keeps 198 x 20, leaving the outer pixel on each side for the frame. TEdit
      // does not see the message, so it cannot change the result.
      case WM_NCCALCSIZE: {
        auto* R = reinterpret_cast<TRect*>(Message.LParam);
        *R = Rect(R->Left + 1, R->Top + 1, R->Right - 1, R->Bottom - 1);
        Message.Result = 0;
        return;
      }
      case WM_NCPAINT: {
        // The context covers the whole window, so the frame's rectangle starts at 0, 0 and not at
        // the client area's corner. The brush and the context are both made anew for each paint
        // and must both be given back, as the brush otherwise stays in the live set.
        HDC DC = GetWindowDC(Handle());
        HBRUSH Brush = CreateSolidBrush(FFrameColor);
        const TRect Whole = Rect(0, 0, Width(), Height());
        FrameRect(DC, &Whole, Brush);
        DeleteObject(Brush);
        ReleaseDC(Handle(), DC);
        Message.Result = 0;
        return;
      }
      case CM_MOUSEENTER:
      case CM_MOUSELEAVE:
        // The colour is stored before the redraw is asked for, because WM_NCPAINT reads it from
        // the field. The case breaks instead of returning, so TEdit still gets the message.
        FFrameColor = Message.Msg == CM_MOUSEENTER ? Hover : Normal;
        RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        break;
      default: break;
    }
    TEdit::WndProc(Message);
  }

 private:
  TColor FFrameColor = Normal;
};

class TProbeForm : public TForm {
 public:
  // Every control is made with the form as its owner, and the fields are plain pointers that this
  // class does not delete. The command timer is set up last, after the controls its commands work
  // on.
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(bsNone);
    SetBounds(100, 120, 400, 300);
    SetColor(RGB(238, 253, 255));
    SetCaption(u"Torvane probe");
    SetShowHint(true);
    // A red icon whose first pixel is half transparent (premultiplied).
    TPixelBuffer Icon{16, 16, std::vector<std::uint32_t>(256, 0xFFFF0000u)};
    // Premultiplied means the red is scaled by the alpha: 0xFF * 0x80 / 0xFF = 0x80. A red above
    // the alpha would not be a valid premultiplied pixel.
    Icon.Pixels[0] = 0x80800000u;
    SetIcons({Icon});

    FLabel = new TLabel(this);
    FLabel->SetParent(this);
    FLabel->SetBounds(10, 8, 200, 14);
    FLabel->SetCaption(u"Probe 探针");

    FShape = new TShape(this);
    FShape->SetParent(this);
    FShape->SetBounds(250, 60, 60, 30);
    FShape->Brush()->SetColor(clRed);
    FShape->SetCursor(crHandPoint);
    FShape->SetHint(u"shape hint");
    FShape->OnClick = TNotifyEvent(this, &TProbeForm::ShapeClick);
    FShape->OnMouseEnter = TNotifyEvent(this, &TProbeForm::ShapeEnter);
    FShape->OnMouseLeave = TNotifyEvent(this, &TProbeForm::ShapeLeave);

    FWitness = new TPaintWitness(this);
    FWitness->SetParent(this);
    FWitness->SetBounds(250, 120, 60, 30);

    FEdit1 = MakeEdit(60);
    FEdit2 = MakeEdit(100);

    FBrowser = new TWebBrowser(this);
    FBrowser->SetParent(this);
    // Lies wholly outside the form's 400 x 300, so the web view is out of sight until the cover
    // command aligns it to the client area.
    FBrowser->SetBounds(600, 600, 100, 100);

    FCommands = new TTimer(this);
    FCommands->SetInterval(20);
    FCommands->SetOnTimer(TNotifyEvent(this, &TProbeForm::ReadCommands));
    // The commands are read from a timer on the thread that runs the form, where a blocking read
    // would freeze the window until the test wrote something. The flags already set are kept.
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  }

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_NCHITTEST) {
      // Sizing bands five pixels wide along each edge; the top strip drags.
      TPoint P = ScreenToClient(Point(LParamX(Message.LParam), LParamY(Message.LParam)));
      const int W = ClientWidth();
      const int H = ClientHeight();
      // In a client area 400 x 300, Right starts at X = 395 and Bottom at Y = 295. The point 2, 2
      // is both Top and Left, which is why the corners are tested before the edges; 200, 2 is
      // HTTOP and 200, 10 is HTCAPTION.
      const bool Left = P.X < 5, Right = P.X >= W - 5, Top = P.Y < 5, Bottom = P.Y >= H - 5;
      if (Top && Left)
        Message.Result = HTTOPLEFT;
      else if (Top && Right)
        Message.Result = HTTOPRIGHT;
      else if (Bottom && Left)
        Message.Result = HTBOTTOMLEFT;
      else if (Bottom && Right)
        Message.Result = HTBOTTOMRIGHT;
      else if (Left)
        Message.Result = HTLEFT;
      else if (Right)
        Message.Result = HTRIGHT;
      else if (Top)
        Message.Result = HTTOP;
      else if (Bottom)
        Message.Result = HTBOTTOM;
      else if (P.Y < 30)
        Message.Result = HTCAPTION;
      else
        TForm::WndProc(Message);
      return;
    }
    if (Message.Msg == WM_SYSCOMMAND) {
      // Reported before the swallow test, so that a test also sees the minimise the form then
      // refuses.
      Say("syscommand " + std::to_string(Message.WParam));
      // Returning here keeps the command from TForm. Other commands, and minimise while the flag
      // is off, go on to it.
      if (FSwallowMinimize && Message.WParam == SC_MINIMIZE) {
        Message.Result = 0;
        return;
      }
    }
    TForm::WndProc(Message);
  }

  void Resizing(TWindowState State) override {
    // The base class goes first, so the size reported is the one in force after its own handling.
    // The state is printed as its number.
    TForm::Resizing(State);
    Say("resizing " + std::to_string(State) + " " + std::to_string(Width()) + "x" + std::to_string(Height()));
  }

 private:
  // Makes both edits alike but for their top. The handlers are attached last, so nothing in the
  // set-up reports an event while FEdit1 and FEdit2, which Name compares with, are still
  // unassigned.
  TEdit* MakeEdit(int Top) {
    auto* Edit = new TFramedEdit(this);
    Edit->SetParent(this);
    Edit->SetBounds(20, Top, 200, 22);
    Edit->SetHint(u"edit hint");
    Edit->Font()->SetName(u"宋体");
    Edit->Font()->SetHeight(-12);
    Edit->Font()->SetCharset(GB2312_CHARSET);
    Edit->SetShowHint(true);
    Edit->OnKeyDown = TKeyEvent(this, &TProbeForm::EditKeyDown);
    Edit->OnKeyPress = TKeyPressEvent(this, &TProbeForm::EditKeyPress);
    Edit->OnKeyUp = TKeyEvent(this, &TProbeForm::EditKeyUp);
    Edit->OnChange = TNotifyEvent(this, &TProbeForm::EditChange);
    Edit->OnEnter = TNotifyEvent(this, &TProbeForm::EditEnter);
    Edit->OnExit = TNotifyEvent(this, &TProbeForm::EditExit);
    Edit->OnMouseEnter = TNotifyEvent(this, &TProbeForm::EditMouseEnter);
    Edit->OnMouseLeave = TNotifyEvent(this, &TProbeForm::EditMouseLeave);
    Edit->OnMouseDown = TMouseEvent(this, &TProbeForm::EditMouseDown);
    Edit->OnMouseUp = TMouseEvent(this, &TProbeForm::EditMouseUp);
    return Edit;
  }

  // Any sender other than FEdit1 counts as the second edit, so the handlers that use this must be
  // attached to these two edits only.
  std::string Name(TObject* Sender) const { return Sender == FEdit1 ? "e1" : "e2"; }

  static std::string Selection(TEdit* Edit) {
    return std::to_string(Edit->SelStart()) + " " + std::to_string(Edit->SelLength());
  }

  // Delete is consumed at key-down, '#' at key-press: neither reaches the edit.
  void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // Key is passed by reference and zeroed to consume it, so the report comes first and shows the
    // key as it arrived.
    Say("key-down " + Name(Sender) + " " + std::to_string(Key) + " " + std::to_string(Shift.Bits()));
    if (Key == VK_DELETE) Key = 0;
  }
  void EditKeyPress(TObject* Sender, char16_t& Key) {
    Say("key-press " + Name(Sender) + " " + std::to_string(static_cast<int>(Key)));
    if (Key == u'#') Key = 0;
  }
  void EditKeyUp(TObject* Sender, Word& Key, TShiftState) { Say("key-up " + Name(Sender) + " " + std::to_string(Key)); }
  void EditChange(TObject* Sender) { Say("text " + Name(Sender) + " " + ToUtf8(static_cast<TEdit*>(Sender)->Text())); }
  void EditEnter(TObject* Sender) { Say("edit-enter " + Name(Sender)); }
  void EditExit(TObject* Sender) { Say("edit-exit " + Name(Sender)); }
  void EditMouseEnter(TObject* Sender) { Say("edit-mouse-enter " + Name(Sender)); }
  void EditMouseLeave(TObject* Sender) { Say("edit-mouse-leave " + Name(Sender)); }
  void EditMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    Say("edit-mouse-down " + Name(Sender) + " " + std::to_string(X) + " " + std::to_string(Y));
  }
  // As the main window's fields do: a release leaves no selection in an
  // edit that holds the text "tip".
  void EditMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    auto* Edit = static_cast<TEdit*>(Sender);
    // Shows the selection as the release left it, before it is dropped: "tip" wholly selected
    // reports 0 3 and then goes to 0 0.
    Say("edit-mouse-up " + Name(Sender) + " " + Selection(Edit));
    if (Edit->Text() == u"tip" && (Edit->SelStart() != 0 || Edit->SelLength() != 0)) {
      Edit->SetSelLength(0);
      Edit->SetSelStart(0);
    }
  }

  void ShapeClick(TObject*) { Say("click"); }
  void ShapeEnter(TObject*) { Say("enter"); }
  void ShapeLeave(TObject*) { Say("leave"); }

  void ReadCommands(TObject*) {
    char Buffer[4096];
    // The loop empties the input. Its last value tells why it stopped: 0 at the end of the input,
    // -1 when nothing is waiting for now, which is the usual case and no reason to quit.
    ssize_t Got;
    while ((Got = read(0, Buffer, sizeof Buffer)) > 0) FPending.append(Buffer, static_cast<size_t>(Got));
    // If the final commands and the end of the input arrive in the same tick, FPending is not
    // empty, so the commands run first and a later tick ends the program.
    if (Got == 0 && FPending.empty()) {
      // Standard input closed: the test has gone away.
      Application->Terminate();
      return;
    }
    // Only whole lines are run; what follows the last line break stays for the next tick.
    for (size_t End; (End = FPending.find('\n')) != std::string::npos;) {
      const std::string Line = FPending.substr(0, End);
      // Taken off before it runs, so a command that throws is not met again at the next tick,
      // while the lines after it are kept.
      FPending.erase(0, End + 1);
      Run(Line);
    }
  }

  // Splits a line into the command and the untouched remainder: "settext 2 a b" gives Command
  // "settext", Rest "2 a b", the second edit and EditArgs "a b". The edit is worked out for every
  // command, but only those that name one use it.
  void Run(const std::string& Line) {
    std::istringstream In(Line);
    std::string Command;
    In >> Command;
    std::string Rest;
    // Skips the blanks after the command, then keeps inner spaces, which addresses and texts may
    // hold. With no argument Rest stays empty, and the edit is then the first.
    std::getline(In >> std::ws, Rest);
    // The edit named by the first argument, and the arguments after it.
    TEdit* Edit = Rest.rfind("2", 0) == 0 ? FEdit2 : FEdit1;
    // Drops the one-digit number and the one space after it; "focus 1" has nothing further and
    // gives an empty string.
    const std::string EditArgs = Rest.size() > 2 ? Rest.substr(2) : std::string();
    if (Command == "navigate") {
      // Times the call to Navigate alone, which shows how long it held up the form.
      const long long Before = Elapsed();
      FBrowser->Navigate(FromUtf8(Rest));
      Say("navigated " + std::to_string(Elapsed() - Before));
    } else if (Command == "cover") {
      FBrowser->SetAlign(alClient);
      Say("covered");
    } else if (Command == "maximize") {
      Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (Command == "restore") {
      Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (Command == "minimize") {
      // Sets the state directly, where maximize and restore above send a system command through
      // WndProc.
      SetWindowState(wsMinimized);
    } else if (Command == "bounds") {
      Say("bounds " + std::to_string(Left()) + " " + std::to_string(Top()) + " " + std::to_string(Width()) + " " +
          std::to_string(Height()));
    } else if (Command == "state") {
      // IsZoomed is worked out from WindowState, so it prints 1 just when the state is
      // wsMaximized, otherwise 0.
      Say("state " + std::to_string(WindowState()) + " zoomed " + std::to_string(IsZoomed(Handle())));
    } else if (Command == "focus") {
      Edit->SetFocus();
    } else if (Command == "text") {
      Say("edit-text " + ToUtf8(Edit->Text()) + "|" + Selection(Edit));
    } else if (Command == "settext") {
      Edit->SetText(FromUtf8(EditArgs));
    } else if (Command == "select") {
      std::istringstream Args(EditArgs);
      // A number that is missing or unreadable counts as 0, so "select 1 4" puts the start at 4
      // with nothing selected.
      int Start = 0, Length = 0;
      Args >> Start >> Length;
      Edit->SetSelStart(Start);
      Edit->SetSelLength(Length);
      // Read back from the edit, so the line shows what the edit made of the request.
      Say("selected " + Selection(Edit));
    } else if (Command == "prepare") {
      const long long Before = Elapsed();
      backend::Current().PrepareWebEngine();
      Say("prepared " + std::to_string(Elapsed() - Before));
    } else if (Command == "msgbox") {
      // The converted text is a temporary that lives until the call returns, so its pointer holds
      // for as long as the modal box is open. The line after it tells the test that the box has
      // closed.
      MessageBoxW(Handle(), FromUtf8(Rest).c_str(), u"Probe box", MB_OK);
      Say("msgbox-closed");
    } else if (Command == "digits") {
      // Adds the one bit and keeps the rest of the style. SetWindowLongW tells the edit only of a
      // change, so a second "digits" has no further effect.
      SetWindowLongW(Edit->Handle(), GWL_STYLE, GetWindowLongW(Edit->Handle(), GWL_STYLE) | ES_NUMBER);
      Say("digits");
    } else if (Command == "swallow-minimize") {
      // Any argument but "on" turns it off.
      FSwallowMinimize = Rest == "on";
      Say("swallow-minimize " + Rest);
    } else if (Command == "throw") {
      // Not caught in this class: it leaves through ReadCommands to whatever called the timer's
      // handler.
      throw std::runtime_error("probe failure");
    } else if (Command == "quit") {
      Application->Terminate();
    } else {
      Say("unknown " + Command);
    }
  }

  TLabel* FLabel;
  TShape* FShape;
  TPaintWitness* FWitness;
  TEdit* FEdit1;
  TEdit* FEdit2;
  TWebBrowser* FBrowser;
  TTimer* FCommands;
  // Input not yet run, kept between ticks because a command may arrive in pieces.
  std::string FPending;
  bool FSwallowMinimize = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<backend::Backend> Gtk = gtk::CreateBackend(&argc, &argv);
  if (!Gtk) {
    // Goes to standard error, as standard output carries only event lines.
    std::fputs("backend_probe: cannot open the display (is DISPLAY set?)\n", stderr);
    return 1;
  }
  Say("backend " + std::to_string(Elapsed()));
  // The backend must be in place before the application and its form are made, since the calls
  // below it reach it through backend::Current(). Gtk is null after the move.
  backend::SetBackend(std::move(Gtk));
  TApplication App;
  App.Initialize();
  App.SetTitle(u"Probe v1");
  TProbeForm* Form = nullptr;
  // Fills in Form and runs the constructor above, so "started" is reported with the controls made
  // and before the first command is read.
  App.CreateForm(Form);
  Say("started " + std::to_string(Elapsed()));
  App.Run();
  Say("finished");
  return 0;
}
