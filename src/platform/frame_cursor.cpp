/*
 * Maps the sizing directions to Qt's cursor shapes; the switch has no default label, so Default
 * and unlisted values both end at the arrow.
 */
#include "platform/frame_cursor.h"

Qt::CursorShape ShapeOf(FrameCursor cursor) {
    switch (cursor) {
        case FrameCursor::SizeNS:
            return Qt::SizeVerCursor;
        case FrameCursor::SizeWE:
            return Qt::SizeHorCursor;
        case FrameCursor::SizeNESW:
            return Qt::SizeBDiagCursor;
        case FrameCursor::SizeNWSE:
            return Qt::SizeFDiagCursor;
        case FrameCursor::Default:
            break;
    }
    return Qt::ArrowCursor;
}
