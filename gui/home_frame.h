// THomeFrame: the start page shown in the main window while no session is.
#pragma once

#include <QWidget>

namespace velmora {

// The start page of the submission programs: a plain white page in the main
// window's page area while no session is shown.
class THomeFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit THomeFrame(QWidget* parent = nullptr);
};

} // namespace velmora
