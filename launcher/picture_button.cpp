// PictureButton: a button drawn from three SVG pictures (normal, hover, pressed).
#include "picture_button.h"

#include <QPainter>

namespace velmora {

PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::load(State state, const QString& resource)
{
    // The path is kept for the property getter; the renderer holds the parsed picture.
    m_files[state] = resource;
    m_renderers[state].load(resource);
    // sizeHint depends on the normal picture, so the layout has to ask for it again.
    updateGeometry();
    update();
}

int PictureButton::shownPicture() const
{
    // A missing hover or pressed picture falls back to the normal one.
    if (isDown() && m_renderers[Pressed].isValid())
        return Pressed;
    if (m_hovered && m_renderers[Hover].isValid())
        return Hover;
    return Normal;
}

QSize PictureButton::sizeHint() const
{
    // With no valid normal picture, the button asks for 24 by 24 pixels.
    return m_renderers[Normal].isValid() ? m_renderers[Normal].defaultSize() : QSize(24, 24);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer& renderer = m_renderers[shownPicture()];
    // A state with no valid picture draws nothing, so only the focus ring can appear.
    if (renderer.isValid())
        renderer.render(&painter, rect());
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The ellipse is inset by one pixel on each side, so the 1.5-pixel pen is not clipped at
        // the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    // Hover is tracked here rather than through underMouse, so shownPicture changes exactly when
    // these events arrive.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace velmora
