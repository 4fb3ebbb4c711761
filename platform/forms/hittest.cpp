#include "platform/forms/hittest.h"

#include "platform/base/messages.h"

THitMeaning MeaningOfHitCode(int HitCode) {
  switch (HitCode) {
    case HTCLIENT: return {THitArea::Client, crDefault, true};
    // A caption made of a picture or a label still says what it is.
    case HTCAPTION: return {THitArea::Caption, crDefault, true};
    case HTLEFT:
    case HTRIGHT: return {THitArea::Sizing, crSizeWE, false};
    case HTTOP:
    case HTBOTTOM: return {THitArea::Sizing, crSizeNS, false};
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return {THitArea::Sizing, crSizeNWSE, false};
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return {THitArea::Sizing, crSizeNESW, false};
    default: return {};
  }
}
