// ElidedLabel: painting of a shortened text.
#include "gui/elided_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for a few letters and the ellipsis; a minimum width set on the
    // label takes precedence in layouts.
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(QStringLiteral("Www…")), QLabel::minimumSizeHint().height() };
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect();
    const QFontMetrics metrics(font());
    if (metrics.horizontalAdvance(text()) <= room.width()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
        isEnabled(), metrics.elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
}
