// TNewProduct: the catalogue, and Add handing the typed title to the details window.
#include "pad/new_product.h"

#include <QLayout>
#include <QStyle>

#include "common/catalogue.h"
#include "common/guarded.h"
#include "gui/apply_catalogue.h"
#include "pad/product_details.h"
#include "ui_new_product.h"

using namespace Qt::StringLiterals;

namespace velmora {

namespace {
const int kWidth = 443;
const int kHeight = 141;
} // namespace

TNewProduct::TNewProduct(TProductDetails* details, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TNewProduct>())
    , m_details(details)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->LogoImage->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(48, 48));
    setFixedSize(kWidth, kHeight);

    connect(m_ui->AddBtn, &QPushButton::clicked, this, guarded([this] { AddBtnClick(); }));
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));
    connect(m_ui->ProductName, &QLineEdit::textEdited, this, [this] { ShowRefusal({}); });
    guarded([this] { FormCreate(); })();
}

TNewProduct::~TNewProduct() = default;

void TNewProduct::FormCreate()
{
    ApplyCatalogue(this, u"ProductDetails"_s,
        {
            { u"AddNewProduct"_s, Caption(this) },
            { u"ProductName"_s, Text(m_ui->ProductTitleLabel) },
            { u"CancelBtn"_s, Text(m_ui->CancelBtn) },
            { u"AddBtn"_s, Text(m_ui->AddBtn) },
        });
}

void TNewProduct::AddBtnClick()
{
    const QString refusal = m_details->AddProduct(m_ui->ProductName->text());
    ShowRefusal(refusal);
    if (!refusal.isEmpty())
        return;
    m_ui->ProductName->clear();
    accept();
}

void TNewProduct::CancelBtnClick()
{
    // The typed title stays for the next showing.
    ShowRefusal({});
    reject();
}

void TNewProduct::ShowRefusal(const QString& message)
{
    m_ui->NameMessage->setText(message);
    // The designed height holds a short message; a longer one (some
    // languages need three lines) makes the dialog taller while it shows.
    QLayout* box = layout();
    box->activate();
    const int needed
        = box->hasHeightForWidth() ? box->totalHeightForWidth(kWidth) : box->totalSizeHint().height();
    setFixedSize(kWidth, qMax(kHeight, needed));
}

} // namespace velmora
