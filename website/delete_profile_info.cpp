/*
 * Asks for confirmation before the open website profile of a TWebsiteInfo window is deleted. The
 * constructor builds the widgets and layout, connects Yes and No, and applies catalogue texts once
 * through FormCreate. Each show the program makes refreshes the profile name through FormShow. Yes
 * asks the info window to delete its open profile: an empty message accepts the dialog, and any
 * other message is shown in a warning box while the dialog stays open.
 */
#include "website/delete_profile_info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/apply_catalogue.h"
#include "common/guarded.h"
#include "website/website_info.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {
// A handler that ignores the signal's arguments, wrapped so no error escapes.
template <typename F> auto Handler(F f)
{
    // The lambda accepts any arguments, so it fits clicked(bool) or any other signal, and f runs
    // with none.
    return guarded([f](auto&&...) { f(); });
}
} // namespace

// The info window is the Qt parent, so the dialog is destroyed with it.
TDeleteProfileInfo::TDeleteProfileInfo(TWebsiteInfo* info)
    : QDialog(info)
    , m_info(info)
{
    setObjectName(u"TDeleteProfileInfo"_s);
    setWindowTitle(u"Info"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_logoImage = new QLabel;
    m_logoImage->setObjectName(u"LogoImage"_s);
    m_logoImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    m_logoImage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_questionLabel = new QLabel(u"Do you want to remove this website profile:"_s);
    m_questionLabel->setObjectName(u"QuestionLabel"_s);
    m_profileLabel = new QLabel;
    m_profileLabel->setObjectName(u"ProfileLabel"_s);
    QFont bold = m_profileLabel->font();
    bold.setBold(true);
    m_profileLabel->setFont(bold);
    m_looseLabel = new QLabel(u"You will loose all profile informations including submission process!"_s);
    m_looseLabel->setObjectName(u"LooseLabel"_s);
    m_looseLabel->setWordWrap(true);
    m_yesBtn = new QPushButton(u"Yes"_s);
    m_yesBtn->setObjectName(u"YesBtn"_s);
    m_noBtn = new QPushButton(u"No"_s);
    m_noBtn->setObjectName(u"NoBtn"_s);
    // No is the default button, so Enter declines the deletion.
    m_noBtn->setDefault(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_questionLabel);
    texts->addWidget(m_profileLabel);
    texts->addSpacing(6);
    texts->addWidget(m_looseLabel);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(m_logoImage);
    top->addSpacing(8);
    top->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yesBtn);
    buttons->addWidget(m_noBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 150);

    // Connected with this as context, so the connections end when the dialog is destroyed.
    connect(m_yesBtn, &QPushButton::clicked, this, Handler([this] { YesBtnClick(); }));
    connect(m_noBtn, &QPushButton::clicked, this, Handler([this] { NoBtnClick(); }));
    // Runs once, after every text widget exists, so catalogue texts replace the English ones.
    guarded([this] { FormCreate(); })();
}

void TDeleteProfileInfo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show from the window system, such as restoring a minimized window, does not
    // refresh the name.
    if (!event->spontaneous())
        guarded([this] { FormShow(); })();
}

void TDeleteProfileInfo::FormCreate()
{
    // ProfileLabel is not listed because FormShow sets its text on each show.
    ApplyCatalogue(this, u"DeleteProfileDialog"_s,
        {
            { u"Title"_s, Caption(this) },
            { u"QuestionLabel"_s, Text(m_questionLabel) },
            { u"LooseLabel"_s, Text(m_looseLabel) },
            { u"YesBtn"_s, Text(m_yesBtn) },
            { u"NoBtn"_s, Text(m_noBtn) },
        });
}

void TDeleteProfileInfo::FormShow()
{
    // For an open profile named shop, the label reads "shop ?".
    m_profileLabel->setText(m_info->ProjectName() + u" ?"_s);
}

void TDeleteProfileInfo::YesBtnClick()
{
    // An empty message means the deletion succeeded.
    const QString message = m_info->DeleteOpenProfile();
    if (!message.isEmpty()) {
        // Not exec(): the handler ends and the dialog stays open beneath it.
        auto* box
            = new QMessageBox(QMessageBox::Warning, m_info->windowTitle(), message, QMessageBox::Ok, this);
        box->setObjectName(u"DeleteFailedMessage"_s);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Accepted is returned only after a successful deletion.
    accept();
}

void TDeleteProfileInfo::NoBtnClick()
{
    // Rejected, and nothing is deleted.
    reject();
}

} // namespace velmora
