#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <thread>

#include "platform/memo_lines.h"

class QObject;
class QTextDocument;

// A plain text editor's document of a text, made on a thread of its own: the toolkit's editor
// takes about two seconds to take a text of 100 MB, which the window's thread would otherwise be
// frozen for. The document is handed to an editor with QPlainTextEdit::setDocument, which only
// lays out what it shows.
class DocumentMadeAside {
  public:
    // Starts making the document of input's text with its font, text option and margin; made is
    // called on receiver's thread once it is there. The receiver outlives this.
    DocumentMadeAside(const DisplayLinesCache::Input& input, QObject* receiver,
                      std::function<void()> made);
    // Waits for the thread: a document not taken goes with it.
    ~DocumentMadeAside();
    DocumentMadeAside(const DocumentMadeAside&) = delete;
    DocumentMadeAside& operator=(const DocumentMadeAside&) = delete;

    // The document, waited for if it is not made yet, on the receiver's thread, when it was
    // made of text itself (a text set since is another string, whatever it holds); once.
    std::unique_ptr<QTextDocument> Take(const QString& text);

  private:
    QString text_;
    std::unique_ptr<QTextDocument> document_;
    std::thread thread_;
};
