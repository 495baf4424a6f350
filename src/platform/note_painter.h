#pragma once

#include <QFont>
#include <QStringList>

#include <vector>

#include "core/color_value.h"
#include "note_rules/frame_rings.h"

class QImage;
class QPaintDevice;
class QPainter;
class QRect;
class QTextOption;

// How a note and the dialogs' previews of one are painted: the frame on the lower layer, the
// face on the upper one.

// The area filled with the note's colour, then the rings of its frame.
void PaintNoteFrame(QPainter& painter, const QRect& area, ColorValue color,
                    const std::vector<FrameSegment>& rings);

// What a note's face shows.
struct NoteFace {
    ColorValue color = 0;
    const QImage* picture = nullptr;  // nullptr for none
    QFont font;
    ColorValue fontColor = 0;
    QStringList lines;  // the display lines; none for a face without its text
};

// How many display lines a face height pixels high paints at most in font on device: a face
// lays out no more, whatever the text holds.
int LinesShownOnFace(int height, const QFont& font, QPaintDevice* device);

// The face filled with the note's colour, the picture stretched over it, and the text lines
// from the top-left corner over both.
void PaintNoteFace(QPainter& painter, const QRect& face, const NoteFace& shown);

// The face of a note in the edit state whose editor is not made yet: the note's colour and the
// text lines where the editor shows them, with its text option and document margin.
void PaintNoteFaceAsEditor(QPainter& painter, const QRect& face, const NoteFace& shown,
                           const QTextOption& option, qreal margin);
