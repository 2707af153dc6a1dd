// SvgPicture: a picture from an SVG resource, drawn over the whole widget.
#include "svg_picture.h"

#include <QPainter>

namespace velmora {

SvgPicture::SvgPicture(QWidget* parent)
    : QWidget(parent)
{
}

void SvgPicture::setPicture(const QString& resource)
{
    m_picture = resource;
    m_renderer.load(resource);
    updateGeometry();
    update();
}

QSize SvgPicture::sizeHint() const
{
    return m_renderer.isValid() ? m_renderer.defaultSize() : QSize(16, 16);
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    if (!m_renderer.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer.render(&painter, rect());
}

} // namespace velmora
