#include "platform/document_aside.h"

#include <QMetaObject>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QThread>

DocumentMadeAside::DocumentMadeAside(const DisplayLinesCache::Input& input, QObject* receiver,
                                     std::function<void()> made)
    : text_(input.text) {
    QFont font = FontForAnotherThread(input.font);
    QThread* const target = receiver->thread();
    thread_ = std::thread([this, font = std::move(font), option = input.option,
                           margin = input.margin, target, receiver, made = std::move(made)] {
        auto document = std::make_unique<QTextDocument>();
        document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
        document->setDefaultFont(font);
        document->setDefaultTextOption(option);
        document->setDocumentMargin(margin);
        // The text given is no step the user can undo.
        document->setUndoRedoEnabled(false);
        document->setPlainText(text_);
        document->setUndoRedoEnabled(true);
        document->setModified(false);
        document->moveToThread(target);
        document_ = std::move(document);
        // The receiver, which waits for this thread before it goes, is there; the call is
        // dropped by the toolkit if it has gone before the call is delivered.
        QMetaObject::invokeMethod(receiver, made, Qt::QueuedConnection);
    });
}

DocumentMadeAside::~DocumentMadeAside() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::unique_ptr<QTextDocument> DocumentMadeAside::Take(const QString& text) {
    if (thread_.joinable()) {
        thread_.join();
    }
    if (text.constData() != text_.constData() || text.size() != text_.size()) {
        return nullptr;
    }
    return std::move(document_);
}
