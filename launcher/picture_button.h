// PictureButton: a button drawn from three SVG pictures (normal, hover, pressed).
#pragma once

#include <QAbstractButton>
#include <QSvgRenderer>

namespace velmora {

// The three properties let a form file set the pictures by resource path; each setter loads its
// picture at once.
class PictureButton final : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)
    Q_PROPERTY(QString hoverPicture READ hoverPicture WRITE setHoverPicture)
    Q_PROPERTY(QString pressedPicture READ pressedPicture WRITE setPressedPicture)

public:
    explicit PictureButton(QWidget* parent = nullptr);

    QString picture() const { return m_files[Normal]; }
    QString hoverPicture() const { return m_files[Hover]; }
    QString pressedPicture() const { return m_files[Pressed]; }
    void setPicture(const QString& resource) { load(Normal, resource); }
    void setHoverPicture(const QString& resource) { load(Hover, resource); }
    void setPressedPicture(const QString& resource) { load(Pressed, resource); }

    // The picture the button shows now: 0 normal, 1 hover, 2 pressed.
    int shownPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The State values index both arrays, StateCount sizes them, and shownPicture returns them as
    // int.
    enum State { Normal, Hover, Pressed, StateCount };
    void load(State state, const QString& resource);

    QString m_files[StateCount];
    QSvgRenderer m_renderers[StateCount];
    // Set only by enterEvent and leaveEvent; the pressed state comes from isDown.
    bool m_hovered = false;
};

} // namespace velmora
