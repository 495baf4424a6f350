#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextOption>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QPlainTextEdit;

// The editor's display lines: the lines the stuck face paints and the note record stores.
// Laying them out costs time linear in the text: a long paragraph is laid out a bounded piece
// at a time, with the same lines as the toolkit's layout of the whole paragraph.

// text word-wrapped (at word boundaries, else anywhere) as a QPlainTextEdit shows it when its
// viewport is width pixels wide, document margin included; for the note's editor, which has no
// frame and no scroll bars, that is the editor's own width. A last empty line is not counted,
// so an empty text gives no lines. A width of 0 or less does not wrap.
QStringList DisplayLines(const QString& text, const QFont& font, int width);

// The editor's own text, font, wrap settings and viewport width, also while it is hidden and
// its last resize has not been delivered.
QStringList DisplayLines(const QPlainTextEdit& editor);

// font with private data of its own, to be used on another thread: a copy shares the font's
// private data, whose engines belong to the thread that made them.
QFont FontForAnotherThread(const QFont& font);

// text as the note's editor gives it back: CR LF, CR, the paragraph and line separators and the
// frame marks U+FDD0 and U+FDD1 become LF, a no-break space a space.
QString EditorPlainText(QString text);

// Whether the note's editor for text is made on another thread at its first use (its face
// painted as the editor shows the text until it is there): the toolkit's editor lays out a long
// paragraph whole, and no exit signal is looked at meanwhile; and its document of a large text
// takes several times the text's memory and seconds to make for a text of 100 MB. Any other
// editor is made at once when first used.
bool EditorIsCostly(QStringView text);

// While set, a long layout calls hook a few times a second and ends early, with some of the
// lines only, when it returns false: the program serves its exit signals meanwhile. Lines that
// ended early are never kept as an editor's lines.
void SetLayoutPauseHook(std::function<bool()> hook);

// While one lives, the layouts started ahead (DisplayLinesCache::LayOutAhead) of texts up to some
// megabytes are laid out by threads kept for them, one text a thread, side by side, instead
// of each text sharing threads of its own one after another: for a load of many large notes.
// Whatever is left of them when it ends is stopped. Made and ended on the window's thread.
class AheadLayoutThreads {
  public:
    // For texts of these lengths (characters, or their bytes as an estimate): the threads are
    // kept only for several large texts, which they lay out sooner side by side.
    explicit AheadLayoutThreads(std::span<const qsizetype> lengths);
    ~AheadLayoutThreads();
    AheadLayoutThreads(const AheadLayoutThreads&) = delete;
    AheadLayoutThreads& operator=(const AheadLayoutThreads&) = delete;

  private:
    bool owner_ = false;
};

// One editor's display lines, laid out again only when what they depend on has changed: the face
// asks for them at every paint and every save stores them.
class DisplayLinesCache {
  private:
    struct Placed;
    struct Kept;
    struct Held;
    struct Ahead;

  public:
    DisplayLinesCache();
    ~DisplayLinesCache();

    // editor has just been given text, which it gives back as it is: until its document changes,
    // its lines are laid out from text, and its own text is not copied out of it for them. An
    // editor's text is held this way after every layout too, so an unchanged editor is laid out
    // and copied out once.
    void Holds(const QPlainTextEdit& editor, const QString& text);

    // The editor's text as its lines are laid out from: copied out of its document only when
    // the document changed since the text was last held.
    const QString& Text(const QPlainTextEdit& editor);

    // After a change, only the paragraphs that changed are laid out again.
    QStringList Lines(const QPlainTextEdit& editor);
    // The first count lines at most, laid out no further than they need: what a face of limited
    // height paints.
    QStringList FirstLines(const QPlainTextEdit& editor, int count);

    // Everything the lines depend on.
    struct Input {
        QString text;
        QFont font;
        int width = 0;
        QTextOption option;
        qreal margin = 0;
    };
    // The same for an editor that is not made, from its text, font, viewport width, text option
    // and document margin.
    QStringList Lines(Input input);
    QStringList FirstLines(Input input, int count);

    // A display line's place in its text.
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    // The display lines as places in the text they were laid out from, kept with it: what a
    // caller goes through line by line takes no copy of each. They hold no toolkit object but
    // the text, so that another thread may read them while the cache goes on.
    class LinePlaces {
      public:
        qsizetype size() const;
        Line at(qsizetype i) const;
        QStringView operator[](qsizetype i) const;
        const QString& text() const;
        QStringList ToList() const;
        // False when the pause hook ended the layout early: some lines are missing.
        bool complete() const;

      private:
        friend class DisplayLinesCache;
        explicit LinePlaces(std::shared_ptr<const Placed> placed);
        std::shared_ptr<const Placed> placed_;
    };
    LinePlaces Places(const QPlainTextEdit& editor);
    LinePlaces Places(Input input);

    // Starts laying out a large text's lines on threads of their own, for the next Places of the
    // same text and wrap, which waits for them: an editor given the text meanwhile takes as long
    // as the layout, and neither waits for the other. A layout of another text or wrap first stops
    // them.
    void LayOutAhead(Input input);

  private:
    Input HeldInputOf(const QPlainTextEdit& editor);

    std::unique_ptr<Held> held_;
    std::unique_ptr<Ahead> ahead_;
    std::shared_ptr<const Kept> complete_;  // the last layout of every line
    std::shared_ptr<const Kept> first_;     // the last layout of the first lines only
};
