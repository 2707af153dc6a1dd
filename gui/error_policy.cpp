// The message box for handler errors, installed into the guarded wrapper.
#include "gui/error_policy.h"

#include <QApplication>
#include <QMessageBox>

#include "common/guarded.h"

namespace velmora {

namespace {
void ShowErrorBox(const QString& message)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), message);
}
} // namespace

void SetErrorPolicy(ErrorPolicy policy)
{
    SetErrorDisplay(policy == ErrorPolicy::ShowMessage ? &ShowErrorBox : nullptr);
}

} // namespace velmora
