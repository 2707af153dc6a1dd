// Tvlm: the launcher's main window, from which the user starts the suite's programs and tools.
#pragma once

#include <memory>

#include <QList>
#include <QSvgRenderer>
#include <QWidget>

class QLabel;
class QMenu;

namespace Ui {
class Tvlm;
}

namespace velmora {

class Tvlm final : public QWidget
{
    Q_OBJECT

public:
    explicit Tvlm(QWidget* parent = nullptr);
    ~Tvlm() override;

    // Texts of section "Velmora" of the selected catalogue; run at each show.
    void ApplyCatalogue();
    QMenu* MoreMenu() const { return m_moreMenu; }

signals:
    // A program entry was clicked; the window closes right after.
    void ProgramRequested(const QString& program);
    void OptionsRequested();
    void DatabaseManagementRequested();
    void SuggestRequested();
    void AboutRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Entry
    {
        QString program;
        QWidget* icon;
        QLabel* name;
        QLabel* description;
    };

    void StartProgram(const QString& program);
    void SetUnderline(const Entry& entry, bool on);
    void ShowHint(const QString& hint);
    void EnableConnectedEntries();
    void HomepageClick();
    void FacebookBtnClick();
    void TwitterBtnClick();

    std::unique_ptr<Ui::Tvlm> m_ui;
    QMenu* m_moreMenu = nullptr;
    QList<Entry> m_entries;
    QSvgRenderer m_background;
};

} // namespace velmora
