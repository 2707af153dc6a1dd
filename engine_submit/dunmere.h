// The search-engine submission window of Dunmere.
#pragma once

#include <memory>

#include <QWidget>

#include "browser/fill_engine.h"

namespace Ui {
class TDunmere;
}

namespace velmora {

class TDunmere final : public QWidget
{
    Q_OBJECT

public:
    explicit TDunmere(QWidget* parent = nullptr);
    ~TDunmere() override;

    bool LauncherRequested() const { return m_launcherRequested; }

signals:
    // The add-URL fields of a loaded page were filled (or found missing).
    void AutoFilled(const velmora::FillTrace& trace);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void ShowStartPage();
    void SubmitBtnClick();
    // The browser's (progress, maximum) report; a maximum below 2 or no
    // progress means loading has ended.
    void BrowserProgressChange(int progress, int maximum);

    std::unique_ptr<Ui::TDunmere> m_ui;
    bool m_launcherRequested = false;
    bool m_submitted = false; // the start page gave way to an engine's page
    QString m_startTitle = QStringLiteral("Submit your site to search engines");
    QString m_startText = QStringLiteral(
        "Type your site's address above, choose a search engine and press Submit. Its add-URL page opens "
        "here with your address filled in: complete the page and send it.");
};

} // namespace velmora
