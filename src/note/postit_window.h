#pragma once

#include <QImage>
#include <QTextOption>
#include <QWidget>

#include <optional>
#include <span>
#include <string_view>

#include "core/color_value.h"
#include "note/note_drag.h"
#include "note/note_menu.h"
#include "note/record_draft.h"
#include "platform/memo_lines.h"
#include "records/note_flags.h"
#include "records/note_look.h"
#include "records/note_record.h"
#include "settings/option_flags.h"
#include "settings/settings_source.h"

class QAction;
class QPlainTextEdit;
class TfrmPostit;

// A menu item's command: the note's handler that runs it.
struct NoteCommand {
    std::string_view item;
    void (TfrmPostit::*run)();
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

    // What a note is, for the record and for creators.
    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color);
    const NoteFont& Font() const { return font_; }
    void SetFont(const NoteFont& font);
    QFont QtFont() const;
    NoteFlags Flags() const { return flags_; }
    void SetFlags(NoteFlags flags);
    bool IsStuck() const { return (flags_ & nfStuck) != 0; }
    bool IsLocked() const { return (flags_ & nfLocked) != 0; }
    QString Text() const;
    void SetText(const QString& text);
    QStringList TextLines() const;  // the display lines, as the face paints them
    // The same as places in the text, for going through them without a copy of each.
    DisplayLinesCache::LinePlaces TextLinePlaces() const;
    // The note's editor, made at its first use: a stuck note has none until it is edited, and
    // a note in the edit state whose text holds a paragraph of megabytes none until it is
    // clicked or typed into (its face is painted as the editor shows the text meanwhile).
    QPlainTextEdit& Editor();
    QString PicturePath() const { return picturePath_; }
    // Clearing the path hides the picture; the picture itself stays with the note.
    void SetPicturePath(const QString& path);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QString& path, const QImage& picture);

    NoteLook Look() const;
    NoteRecord ToRecord() const;
    // The same, its text to be made later and on any thread.
    RecordDraft Draft() const;
    // Applies a record read from a file to this fresh, hidden note.
    void ApplyRecord(const NoteRecord& record, OptionFlags options);
    // The one way a look reaches a note: size, colours, font and its style bits, picture; then
    // the note is kept on the screen. A picture given is the one already read from the look's
    // path (a copy's), so the file is not read again; otherwise a picture that does not load is
    // warned about and the note comes without it.
    void ApplyLook(const NoteLook& look, const QImage* picture = nullptr);
    // Loads the picture at path; on failure warns with the path and leaves the note without one.
    void LoadPicture(const QString& path);
    void KeepOnScreen();
    void SetTopmost(bool topmost);

    // The menu item of that name; the items are made at their first use, not with the note.
    QAction* MenuItem(const QString& name) { return menu_->Item(name); }
    NoteMenu& Menu() { return *menu_; }

    // Every note window, in the order of the form list (most recently activated first).
    static QList<TfrmPostit*> AllNotes();

    // Handlers, by the system's names.
    void pumPostitPopup();
    void FormDeactivate();
    // Hides the editor and shows the face, as losing the activation does under afAutoDisp.
    void Stick();

    // The menu's commands.
    void pumPostit_New_NewClick();
    void pumPostit_New_CopyClick();
    void pumPostit_New_LogClick();
    void pumPostit_EditClick();
    void pumPostit_Del_DelClick();
    void pumPostit_Del_LogClick();
    void pumPostit_FontClick();
    void pumPostit_BColorClick();
    void pumPostit_Image_JustClick();
    void pumPostit_Image_StretchClick();
    void pumPostit_Image_DelClick();
    void pumPostit_TopClick();
    void pumPostit_Lock_LockClick();
    void pumPostit_Lock_AllClick();
    void pumPostit_Lock_UnlockClick();
    void pumPostit_EnvClick();
    void pumPostit_HelpClick();
    void pumPostit_VerClick();
    void pumPostit_CloseClick();

    // The menu's enabled states and shortcuts as new settings make them, and a repaint.
    void ApplySettings();
    SettingsSource& Settings() const { return settings_; }

    // Locking.
    void LockNote(OptionFlags options);
    void UnlockNote();

    // Closes and destroys the note (peel off).
    void Peel();

  signals:
    // Anything the record keeps has changed.
    void changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TPostitFace;

    void FormCreate();
    QRect InnerRect() const;  // where the editor and the face are
    // What the display lines of a note without its editor depend on, as the editor has them.
    DisplayLinesCache::Input EditorInput() const;
    // Whether the display lines are these.
    bool ShowsLines(const std::vector<std::string>& lines) const;
    void FormResize();
    void PaintFace(QPainter& painter);
    bool FormKeyDown(QKeyEvent* event);
    // Opens the menu at a global position, as the right button does.
    void PopupMenuAt(const QPoint& globalPos);
    // The Menu key and Shift+F10, in either state.
    static bool OpensMenuByKey(const QKeyEvent& event);
    void PopupMenuByKey();
    // A screen reader names a note by its first line.
    void NameForScreenReaders();
    static constexpr int kSpokenNameLength = 200;
    void CancelDrag();
    bool HasCommand(std::string_view item) const;
    void RunCommand(std::string_view item);

    // In the edit state without the editor, its making put off (see Editor()).
    bool EditorPutOff() const;
    // Makes the put-off editor for the user's first click or key; false when there was none.
    bool MakePutOffEditor();
    bool IsEditorVisible() const;
    void SetEditorVisible(bool visible);
    void SetFlag(NoteFlags flag, bool on);
    void SetTextReadOnly(bool readOnly);
    TfrmPostit* CreateNeighbour() const;
    OptionFlags Options() const;
    bool Barred(OptionFlags lockOption) const;
    void ApplyLockEffects(OptionFlags options);
    void DisableLockedItems(OptionFlags options);
    void LoadImageInto(const QString& path, bool sizeToPicture);
    void ChoosePicture(bool sizeToPicture);
    void WMDropFiles(const QStringList& paths);
    void TextDrop(const QString& path);
    void PictureDrop(const QString& path);

    NoteCommands commands_;
    SettingsSource& settings_;
    ColorValue color_ = kDefaultNoteColor;
    NoteFont font_;
    NoteFlags flags_ = 0;
    QString picturePath_;
    QImage picture_;  // held even when its path has been cleared
    bool peeling_ = false;
    QString lastPictureChoice_;  // the open dialog offers the file last chosen in this note
    QPlainTextEdit* memPostit = nullptr;  // made by Editor()
    QString text_;                        // the text while there is no editor
    bool longParagraph_ = false;          // text_ holds one (HoldsLongParagraph)
    bool textReadOnly_ = false;
    TPostitFace* pbxPostit;
    mutable DisplayLinesCache textLines_;
    NoteMenu* menu_;
    std::optional<NoteDrag> drag_;  // made with the face it moves the note by
};
