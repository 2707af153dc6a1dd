// THomeFrame: the plain start page of the submission programs.
#include "gui/home_frame.h"

#include <QPalette>

namespace velmora {

THomeFrame::THomeFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeFrame1"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
}

} // namespace velmora
