#pragma once

#include "platform/dialogs.h"

#include <deque>
#include <functional>
#include <vector>

// Test form of the dialog seam: answers from queues, and a record of every request.
// Installs itself in its constructor and puts back what was there in its destructor.
class ScriptedDialogs : public DialogService {
  public:
    struct Request {
        enum Kind { MessageBox, RetryQuestion, Font, Color, OpenFile } kind;
        QString text, caption;
        unsigned flags = 0;
        QString filter, initialPath, title;
        FontChoice initialFont;
        QColor initialColor;
        QWidget* parent = nullptr;
        QString defaultSuffix;  // a file that may be new; empty for an existing one
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queued answers, used in order; with none queued the dialog is cancelled.
    void answerFont(std::optional<FontChoice> answer);
    void answerColor(std::optional<QColor> answer);
    void answerOpenFile(std::optional<QString> answer);
    // With none queued a retry question is answered 終了.
    void answerRetry(bool retry);

    // Called with each request as it is made, while the caller waits for the dialog.
    void setOnRequest(std::function<void(const Request&)> onRequest);

    const std::vector<Request>& requests() const { return requests_; }
    std::vector<Request> messageBoxes() const;
    void clear();

    void messageBox(QWidget* parent, const QString& text, const QString& caption,
                    unsigned flags) override;
    bool askRetry(QWidget* parent, const QString& text, const QString& caption) override;
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QString> openFile(QWidget* parent, const QString& filter,
                                    const QString& initialPath,
                                    const QString& title = QString()) override;
    // Recorded as an open-file request with its default suffix; answered from the same queue.
    std::optional<QString> chooseFile(QWidget* parent, const QString& filter,
                                      const QString& initialPath, const QString& title,
                                      const QString& defaultSuffix) override;

  private:
    void record(Request request);

    DialogService* previous_;
    std::vector<Request> requests_;
    std::deque<std::optional<FontChoice>> fonts_;
    std::deque<std::optional<QColor>> colors_;
    std::deque<std::optional<QString>> files_;
    std::deque<std::optional<bool>> retries_;
    std::function<void(const Request&)> onRequest_;
};
