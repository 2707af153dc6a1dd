// SvgPicture: a picture from an SVG resource, drawn over the whole widget.
#pragma once

#include <QSvgRenderer>
#include <QWidget>

namespace velmora {

class SvgPicture final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit SvgPicture(QWidget* parent = nullptr);

    QString picture() const { return m_picture; }
    void setPicture(const QString& resource);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picture;
    QSvgRenderer m_renderer;
};

} // namespace velmora
