/*
 * Answers the program's dialog calls without showing a window. Each call fills in a Request and
 * hands it to record(), which stores it and runs the callback; calls that need an answer then take
 * the next one from the queue of their kind. As the queue is read only after the callback, the
 * callback can still queue the answer to the very dialog it is told about.
 */
#include "support/scripted_dialogs.h"

#include <utility>

namespace {

// An empty queue and a queued nullopt both give nullopt. Queuing nullopt and then a font thus
// cancels the first font dialog and answers the second.
template <class T>
std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    // Copied, not referenced, because pop_front destroys the element.
    const std::optional<T> answer = queue.front();
    queue.pop_front();
    return answer;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(SetDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    // Nested instances must go in reverse order of creation, or this puts back a service that is
    // no longer the right one.
    SetDialogs(previous_);
}

void ScriptedDialogs::answerFont(std::optional<FontChoice> answer) {
    fonts_.push_back(std::move(answer));
}

void ScriptedDialogs::answerColor(std::optional<QColor> answer) {
    colors_.push_back(std::move(answer));
}

void ScriptedDialogs::answerOpenFile(std::optional<QString> answer) {
    files_.push_back(std::move(answer));
}

void ScriptedDialogs::answerRetry(bool retry) {
    retries_.push_back(retry);
}

void ScriptedDialogs::setOnRequest(std::function<void(const Request&)> onRequest) {
    onRequest_ = std::move(onRequest);
}

// Gives copies in the order of the calls; retry questions are left out, as they have a kind of
// their own.
std::vector<ScriptedDialogs::Request> ScriptedDialogs::messageBoxes() const {
    std::vector<Request> boxes;
    for (const Request& request : requests_) {
        if (request.kind == Request::MessageBox) {
            boxes.push_back(request);
        }
    }
    return boxes;
}

// Drops unused answers along with the requests, but the callback stays set.
void ScriptedDialogs::clear() {
    requests_.clear();
    fonts_.clear();
    colors_.clear();
    files_.clear();
    retries_.clear();
}

void ScriptedDialogs::record(Request request) {
    // Stored before the callback runs, so requests() already includes this one when the callback
    // looks.
    requests_.push_back(std::move(request));
    if (onRequest_) {
        // A copy: the callback may open further dialogs and grow the record.
        const Request made = requests_.back();
        onRequest_(made);
    }
}

void ScriptedDialogs::messageBox(QWidget* parent, const QString& text, const QString& caption,
                                 unsigned flags) {
    // The values go by position and must follow the field order of Request; several neighbours are
    // strings, so a swap would still compile.
    Request request{Request::MessageBox, text, caption, flags, {}, {}, {}, {}, {}, parent, {}};
    record(std::move(request));
}

bool ScriptedDialogs::askRetry(QWidget* parent, const QString& text, const QString& caption) {
    Request request{Request::RetryQuestion, text, caption, 0, {}, {}, {}, {}, {}, parent, {}};
    record(std::move(request));
    // With a single true queued, the first question is retried and the second gets false, which
    // lets a caller that loops on retry come to an end.
    return Next(retries_).value_or(false);
}

std::optional<FontChoice> ScriptedDialogs::chooseFont(QWidget* parent, const FontChoice& initial) {
    Request request{Request::Font, {}, {}, 0, {}, {}, {}, initial, {}, parent, {}};
    record(std::move(request));
    return Next(fonts_);
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget* parent, const QColor& initial) {
    Request request{Request::Color, {}, {}, 0, {}, {}, {}, {}, initial, parent, {}};
    record(std::move(request));
    return Next(colors_);
}

std::optional<QString> ScriptedDialogs::chooseFile(QWidget* parent, const QString& filter,
                                                   const QString& initialPath, const QString& title,
                                                   const QString& defaultSuffix) {
    Request request{Request::OpenFile, {}, {}, 0, filter, initialPath, title, {}, {}, parent,
                    defaultSuffix};
    record(std::move(request));
    // Shares its queue with openFile, so answers for the two must be queued in the order in which
    // the calls come.
    return Next(files_);
}

std::optional<QString> ScriptedDialogs::openFile(QWidget* parent, const QString& filter,
                                                 const QString& initialPath, const QString& title) {
    Request request{Request::OpenFile, {}, {}, 0, filter, initialPath, title, {}, {}, parent, {}};
    record(std::move(request));
    return Next(files_);
}
