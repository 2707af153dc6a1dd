// Test actions on widgets shared by the window tests: ticking a list row as a user does, answering a modal
// window.
#pragma once

#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

namespace velmora::test {

// Clicks the check box of a row's first cell, where a user would.
inline void ClickCheckBox(QAbstractItemView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// Runs `inside` once the next modal window has started, then lets the action
// that opens it run.
inline void WhileModal(const std::function<void()>& inside, const std::function<void()>& action)
{
    QTimer::singleShot(0, [inside] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        inside();
    });
    action();
}

} // namespace velmora::test
