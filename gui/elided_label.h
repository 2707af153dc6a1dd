// ElidedLabel: a label that shortens its text with an ellipsis when it is given less room than the text
// needs.
#pragma once

#include <QLabel>

// The text itself stays whole (text() and the tool tip give it); only the
// painting is shortened, so the label never pushes its neighbours aside.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
