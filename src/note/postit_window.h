#pragma once

#include <QImage>
#include <QTextOption>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <span>
#include <string_view>

#include "core/color_value.h"
#include "note/note_drag.h"
#include "note/note_menu.h"
#include "platform/memo_lines.h"
#include "records/note_flags.h"
#include "records/note_look.h"
#include "records/note_record.h"
#include "settings/option_flags.h"
#include "settings/settings_source.h"

class DocumentMadeAside;
class QAction;
class NoteDrop;
class QPlainTextEdit;
class TfrmPostit;

// A menu item's command: a function over the note's operations.
struct NoteCommand {
    std::string_view item;
    void (*run)(TfrmPostit& note);
};
using NoteCommands = std::span<const NoteCommand>;

// The text option and document margin of every note's editor.
struct EditorWrap {
    QTextOption option;
    qreal margin = 0;
};

// The note's face: paints the picture and the text of a stuck note.
class TPostitFace : public QWidget {
    Q_OBJECT
  public:
    explicit TPostitFace(TfrmPostit* note);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    TfrmPostit* note_;
};

// One note on the desktop: a borderless window with an editor (edit state) or a painted face
// (stuck state), a three-ring frame and its popup menu, whose items run the commands the note is
// made with.
class TfrmPostit : public QWidget {
    Q_OBJECT
  public:
    // The settings are whoever made the note's, and are handed on to the notes and dialogs it
    // makes.
    TfrmPostit(NoteCommands commands, SettingsSource& settings);
    ~TfrmPostit() override;
    // What the note was made with: its neighbours are made with the same.
    NoteCommands Commands() const { return commands_; }
    SettingsSource& Settings() const { return settings_; }
    // The option word of the settings, as every command tests it at the moment it acts.
    OptionFlags Options() const { return settings_.Options(); }

    // What a note is, for the record and for creators.
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    const NoteFont& Font() const { return font_; }
    void SetFont(const NoteFont& font);
    NoteFlags Flags() const { return flags_; }
    void SetFlags(NoteFlags flags);
    QString Text() const;
    void SetText(const QString& text);
    // The display lines, as the face paints them, as places in the text: a note's lines are
    // gone through without a copy of each.
    DisplayLinesCache::LinePlaces TextLinePlaces() const;
    // Starts laying out those of a large text on other threads, for the next TextLinePlaces: the
    // load lays out many notes side by side.
    void LayOutLinesAhead();
    // The note's editor, made at its first use: a stuck note has none until it is edited, and
    // a note given its text in the edit state none until the pointer enters it, it is activated,
    // clicked or typed into (its face is painted as the editor shows the text meanwhile); that
    // of a large text or a long paragraph at a click or a key only, made on another thread.
    QPlainTextEdit& Editor();
    QString PicturePath() const { return picturePath_; }
    // Clearing the path hides the picture; the picture itself stays with the note.
    void SetPicturePath(const QString& path);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QString& path, const QImage& picture);

    // The record's fields and display lines, taken in a moment; their text is made later and
    // on any thread.
    RecordDraft Draft() const;
    // The record's fields without its lines, and the text its lines are laid out from: what a
    // draft is but for the layout.
    NoteRecord Fields() const;
    const QString& LaidOutText() const;
    // Applies a record read from a file to this fresh, hidden note. A picture that does not load
    // here keeps its path and is not shown; false then, for the caller to tell without a box.
    bool ApplyRecord(const NoteRecord& record, OptionFlags options);
    // The one way a look reaches a note: size, colours, font and its style bits, picture; then
    // the note is kept on the screen. A picture given is the one already read from the look's
    // path (a copy's), so the file is not read again; otherwise a picture that does not load is
    // warned about and the note comes without it.
    void ApplyLook(const NoteLook& look, const QImage* picture = nullptr);

    // The edit state shows the editor, the stuck state the face.
    void SetEditorVisible(bool visible);
    // Hides the editor and shows the face, as losing the activation does under afAutoDisp.
    void Stick();
    void SetTextReadOnly(bool readOnly);
    // The popup menu; its items are made at their first use, not with the note.
    NoteMenu& Menu() { return *menu_; }
    // Closes and destroys the note (peel off).
    void Peel();

    // Every note window, in the order of the form list (most recently activated first).
    static QList<TfrmPostit*> AllNotes();
    // When the note last emitted changed, on a clock that only goes forward (nanoseconds); 0
    // while it has not changed in this run.
    std::int64_t LastChange() const { return lastChange_; }

  signals:
    // Anything the record keeps has changed.
    void changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TPostitFace;

    bool FormKeyDown(QKeyEvent* event);
    // The user's first click or key into a note whose editor was put off goes to the editor:
    // made at once, or, when costly, once its document made on another thread is there. False
    // when there is no put-off editor.
    bool PassToPutOffEditor(const QEvent& input);
    // Makes a put-off editor that is not costly, as the user comes to the note; true when it
    // was made.
    bool MakePutOffEditor();
    // Sends input taken for an editor that was not there to the editor now there.
    void DeliverToEditor(const QEvent& input);
    // The document made aside has come: the editor takes it and the input waiting for it.
    void TakeDocumentMadeAside();

    NoteCommands commands_;
    SettingsSource& settings_;
    ColorValue color_ = kDefaultNoteColor;
    NoteFont font_;
    NoteFlags flags_ = 0;
    QString picturePath_;
    QImage picture_;  // held even when its path has been cleared
    bool peeling_ = false;
    QPlainTextEdit* memPostit = nullptr;  // made by Editor()
    QString text_;                        // the text while there is no editor
    bool putOffEditor_ = false;           // for text_, until first used
    bool costlyEditor_ = false;           // EditorIsCostly(text_)
    std::unique_ptr<DocumentMadeAside> documentAside_;  // the put-off editor's, once asked for
    std::vector<std::unique_ptr<QEvent>> inputWaiting_;  // for the editor being made
    bool textReadOnly_ = false;
    std::int64_t lastChange_ = 0;
    TPostitFace* pbxPostit;
    mutable DisplayLinesCache textLines_;
    NoteMenu* menu_;
    NoteDrop* drop_;
    std::optional<NoteDrag> drag_;  // made with the face it moves the note by
};

inline bool IsStuck(const TfrmPostit& note) {
    return (note.Flags() & nfStuck) != 0;
}
inline bool IsLocked(const TfrmPostit& note) {
    return (note.Flags() & nfLocked) != 0;
}
// Whether the note's lock bars what lockOption locks, under the program's options.
bool Barred(const TfrmPostit& note, OptionFlags lockOption);
