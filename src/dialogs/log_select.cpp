/*
 * Shows the captions through a string-list model that SetCaptions replaces in one step, which is
 * why its cast relies on the constructor's setModel.
 */
#include "dialogs/log_select.h"

#include <QAbstractItemView>
#include <QListView>
#include <QStringListModel>

TLogSelect::TLogSelect(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("cmbLog_Select"));
    // Sizing to the contents would measure every caption.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(12);
    setModel(new QStringListModel(this));
    view()->setAccessibleName(QStringLiteral("履歴"));
    if (auto* list = qobject_cast<QListView*>(view())) {
        // Lets the view measure one row instead of all of them.
        list->setUniformItemSizes(true);
    }
}

void TLogSelect::SetCaptions(const QStringList& captions) {
    static_cast<QStringListModel*>(model())->setStringList(captions);
    setCurrentIndex(-1);
}

void TLogSelect::showPopup() {
    QComboBox::showPopup();
    // The last row is the newest.
    if (currentIndex() < 0) {
        view()->scrollToBottom();
    }
}
